// pinmark-probe.exe: a helper of the end-to-end tests that looks at a running pinmark.exe from
// another process, as only a Windows program can.
//   pinmark-probe quit          posts the tray menu's "Quit" command to the editor window
//   pinmark-probe quit wait     the same, then waits (up to 20 s) until the process has ended
//                               and prints the milliseconds from the post
//   pinmark-probe memory        prints the working set of the process that owns the editor
//   pinmark-probe frames        prints the number of editor frames the program has drawn
//   pinmark-probe start EXE     starts EXE and prints the milliseconds until its overlay and
//                               its editor window exist
//   pinmark-probe window X Y W H
//                               stands in for a game: shows a magenta always-on-top window at
//                               (X, Y), W x H, brings it to the front, prints "shown" and then
//                               the milliseconds until the overlay is above it again; stays
//                               until "close" (or two minutes)
//   pinmark-probe window X Y W H quiet
//                               the same window raised above the overlay without taking the
//                               foreground (another always-on-top program's window): prints
//                               "shown" once it is seen above the overlay, then the time from
//                               then
//   pinmark-probe close         closes that window
// Exit status 0 on success, 1 when the window or process was not found, 2 on bad usage.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr wchar_t kEditorClass[] = L"PinmarkEditorClass";
constexpr wchar_t kOverlayClass[] = L"KovraOverlayClass";
constexpr UINT kIdTrayQuit = 1003;
// The editor window answers it with its count of frames drawn.
constexpr UINT kFramesDrawnQuery = WM_APP + 8;
constexpr wchar_t kGameClass[] = L"PinmarkProbeGameClass";

int quit(bool wait) {
  HWND editor = FindWindowW(kEditorClass, nullptr);
  if (!editor) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(editor, &pid);
  // Opened before the post, so that the process cannot be gone (and its id reused) before.
  HANDLE process = wait ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
  if (wait && !process) return 1;
  const ULONGLONG posted = GetTickCount64();
  if (!PostMessageW(editor, WM_COMMAND, kIdTrayQuit, 0)) {
    if (process) CloseHandle(process);
    return 1;
  }
  if (!wait) return 0;
  const DWORD waited = WaitForSingleObject(process, 20000);
  const ULONGLONG ms = GetTickCount64() - posted;
  CloseHandle(process);
  if (waited != WAIT_OBJECT_0) {
    std::printf("still running after %llu ms\n", ms);
    return 1;
  }
  std::printf("quit after %llu ms\n", ms);
  return 0;
}

int frames() {
  HWND editor = FindWindowW(kEditorClass, nullptr);
  if (!editor) return 1;
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutW(editor, kFramesDrawnQuery, 0, 0, SMTO_ABORTIFHUNG, 5000, &count))
    return 1;
  std::printf("frames %llu\n", static_cast<unsigned long long>(count));
  return 0;
}

int memory() {
  HWND editor = FindWindowW(kEditorClass, nullptr);
  if (!editor) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(editor, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) return 1;
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof(pmc);
  const BOOL ok = GetProcessMemoryInfo(process, &pmc, sizeof(pmc));
  CloseHandle(process);
  if (!ok) return 1;
  std::printf("working set %.1f MB, peak %.1f MB, private %.1f MB\n",
              static_cast<double>(pmc.WorkingSetSize) / 1048576.0,
              static_cast<double>(pmc.PeakWorkingSetSize) / 1048576.0,
              static_cast<double>(pmc.PagefileUsage) / 1048576.0);
  return 0;
}

double millisecondsSince(LARGE_INTEGER start) {
  LARGE_INTEGER now, freq;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&freq);
  return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 /
         static_cast<double>(freq.QuadPart);
}

int start(const char* exe) {
  std::string cmd = std::string("\"") + exe + "\"";
  std::string dir = exe;
  const size_t slash = dir.find_last_of("\\/");
  dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  LARGE_INTEGER t0;
  QueryPerformanceCounter(&t0);
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si,
                      &pi))
    return 1;
  double overlayMs = -1, editorMs = -1;
  while (millisecondsSince(t0) < 30000 && (overlayMs < 0 || editorMs < 0)) {
    if (overlayMs < 0 && FindWindowW(kOverlayClass, nullptr)) overlayMs = millisecondsSince(t0);
    if (editorMs < 0 && FindWindowW(kEditorClass, nullptr)) editorMs = millisecondsSince(t0);
    Sleep(1);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (overlayMs < 0 || editorMs < 0) return 1;
  std::printf("overlay after %.0f ms, editor after %.0f ms\n", overlayMs, editorMs);
  return 0;
}

LRESULT CALLBACK gameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Whether the overlay window lies above the window in the Z order.
bool overlayAbove(HWND window) {
  HWND overlay = FindWindowW(kOverlayClass, nullptr);
  if (!overlay) return false;
  int steps = 0;
  for (HWND w = GetWindow(window, GW_HWNDPREV); w && steps < 10000;
       w = GetWindow(w, GW_HWNDPREV), ++steps) {
    if (w == overlay) return true;
  }
  return false;
}

int gameWindow(int x, int y, int w, int h, bool activate) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = gameProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
  wc.lpszClassName = kGameClass;
  if (!RegisterClassExW(&wc)) return 1;
  HWND window = CreateWindowExW(WS_EX_TOPMOST, kGameClass, L"Pinmark Probe Game", WS_POPUP, x, y, w,
                                h, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  LARGE_INTEGER t0;
  QueryPerformanceCounter(&t0);
  if (activate) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
  } else {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Only a window seen above the overlay tests that the overlay comes back; the program may
    // put the overlay back before it is looked at, so the window raises itself again (the
    // program waits a while before its next raise) and the time counts from when it was seen.
    bool above = false;
    for (int attempt = 0; attempt < 20 && !above; ++attempt) {
      if (attempt > 0) Sleep(50);
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      QueryPerformanceCounter(&t0);
      above = !overlayAbove(window);
    }
    if (!above) {
      std::printf("not above the overlay\n");
      DestroyWindow(window);
      return 1;
    }
  }
  UpdateWindow(window);
  std::printf("shown\n");
  std::fflush(stdout);
  bool reported = false;
  while (millisecondsSince(t0) < 120000) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return 0;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!reported && millisecondsSince(t0) < 5000 && overlayAbove(window)) {
      std::printf("overlay above after %.0f ms\n", millisecondsSince(t0));
      std::fflush(stdout);
      reported = true;
    }
    Sleep(reported ? 20 : 2);
  }
  DestroyWindow(window);
  return 0;
}

int closeGameWindow() {
  HWND window = FindWindowW(kGameClass, nullptr);
  if (!window) return 1;
  return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "quit") == 0) return quit(false);
  if (argc == 3 && std::strcmp(argv[1], "quit") == 0 && std::strcmp(argv[2], "wait") == 0)
    return quit(true);
  if (argc == 2 && std::strcmp(argv[1], "memory") == 0) return memory();
  if (argc == 2 && std::strcmp(argv[1], "frames") == 0) return frames();
  if (argc == 3 && std::strcmp(argv[1], "start") == 0) return start(argv[2]);
  const bool quiet = argc == 7 && std::strcmp(argv[6], "quiet") == 0;
  if ((argc == 6 || quiet) && std::strcmp(argv[1], "window") == 0) {
    return gameWindow(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                      std::atoi(argv[5]), !quiet);
  }
  if (argc == 2 && std::strcmp(argv[1], "close") == 0) return closeGameWindow();
  std::fprintf(stderr,
               "usage: pinmark-probe quit [wait] | memory | frames | start EXE | window X Y W H "
               "[quiet] | close\n");
  return 2;
}
