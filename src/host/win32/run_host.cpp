// The host's run: the start in order (single instance, DPI, runner, overlay, icon, editor window,
// tray, hotkeys, editor start) and the message loop.
#include "host/win32/run_host.h"

#include "base/thread_task_runner.h"
#include "host/hotkey_poller.h"
#include "host/win32/host_windows.h"

namespace pinmark {

namespace {

// Ends the run's tray icon and runner hand-over on every way out.
struct RunCleanup {
  win32::Win32WindowSystem& windows;
  ~RunCleanup() {
    windows.removeTrayIcon();
    win32::activeRunner.store(nullptr);
  }
};

}  // namespace

Status runHost(const HostRunDeps& deps) {
  if (win32::passToRunningInstance()) return Status::success();
  win32::becomeDpiAware();

  win32::Win32WindowSystem windows;
  // The poll ticks every 25 ms for as long as the program runs: on a runner of its own whose
  // timer thread runs them, it keeps one thread busy rather than a timer thread and a worker of
  // the shared runner, whose threads then end while nothing else is to be done.
  ThreadTaskRunner pollTasks(deps.tasks.clock(), 1, ThreadTaskRunner::kDefaultIdleTime,
                             ThreadTaskRunner::TimerTasks::OnTimerThread);
  HotkeyPoller hotkeys(
      pollTasks, win32::isKeyDown, [&windows](HostMessage m) { windows.post(m); },
      win32::foregroundWindowId,
      [&windows] { return win32::windowsAboveOverlay(windows.overlayHwnd.load()); });
  Runner runner(RunnerDeps{deps.editor, deps.state, deps.renderer, deps.tasks, windows, deps.save,
                           [&hotkeys](const AppState& s) {
                             hotkeys.configure({s.hotkeys, s.hideWhileAiming});
                           }});
  win32::activeRunner.store(&runner);
  RunCleanup cleanup{windows};
  runner.installCallbacks();

  HINSTANCE instance = GetModuleHandleW(nullptr);
  HCURSOR cursor = LoadCursorW(nullptr, IDC_ARROW);

  if (!win32::registerOverlayClass(instance))
    return Status::fail("RegisterClassExW overlay failed: " + win32::systemMessage(GetLastError()));
  const ScreenSize screen = windows.screenSize();
  const OverlayPosition pos = runner.overlayPosition();
  HWND overlay = win32::createOverlayWindow(instance, pos.x, pos.y);
  if (!overlay) return Status::fail("CreateWindowExW overlay failed");
  windows.overlayHwnd.store(overlay);
  runner.updateOverlay();  // the crosshair shows before the editor

  windows.trayIcon = win32::loadAppIcon();
  if (!win32::registerEditorClass(instance, windows.trayIcon, cursor))
    return Status::fail("RegisterClassExW editor failed: " + win32::systemMessage(GetLastError()));
  HWND editor = win32::createEditorWindow(instance, screen.width, screen.height, !deps.startHidden);
  if (!editor) return Status::fail("CreateWindowExW editor failed");
  windows.editorHwnd.store(editor);
  win32::useDarkTitleBar(editor);

  windows.addTrayIcon();
  if (deps.startHidden) {
    runner.setEditorVisible(false);  // the tray icon and the editor hotkey show it
  } else {
    ShowWindow(editor, SW_SHOW);
    UpdateWindow(editor);
  }
  windows.keepOverlayOnTop();

  win32::ForegroundHook foregroundHook(windows);
  hotkeys.start();
  // Only now, with one instance and the callbacks in place, may the editor reach the service.
  deps.editor.start();

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  hotkeys.stop();
  runner.finish();
  return Status::success();
}

}  // namespace pinmark
