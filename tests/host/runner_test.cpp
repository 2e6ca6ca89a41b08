// The host runner against a fake editor and window system: toggles, hiding and saving, preset
// cycling, mouse input and capture loss, typed and pasted text, quitting, and callbacks made
// from inside a frame.
#include "host/runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "fake_host.h"
#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

using std::chrono::milliseconds;

class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() { runner.installCallbacks(); }

  // The state as the program loads it before it makes the runner.
  static AppState cyanState() {
    AppState s;
    s.activePreset = "Default Cyan";
    s.presets = defaultPresets();
    s.config = s.presets.at("Default Cyan");
    return s;
  }

  void paint() {
    runner.paint([&](const EditorFrame& f) { shown.push_back(f.width()); });
  }
  // The editor changed settings of the state, as a settings page reports it.
  void settingsChanged() {
    editor.callbacks.onConfigChanged();
    runner.onHostMessage(HostMessage::EditorChanged, 0);  // runs what the callback asked for
  }
  bool overlayBlank() const {
    for (uint8_t b : windows.lastOverlay)
      if (b != 0) return false;
    return !windows.lastOverlay.empty();
  }

  AppState state = cyanState();
  FakeEditor editor{state};
  FakeWindows windows{editor};
  ManualClock clock;
  ManualTaskRunner tasks{clock};
  CrosshairRenderer renderer{""};
  std::vector<AppState> saves;
  std::vector<int64_t> shown;
  Status saveStatus;  // what each save reports
  Runner runner{RunnerDeps{editor, state, renderer, tasks, windows, [this](const AppState& s) {
                             saves.push_back(s);
                             return saveStatus;
                           }}};
};

TEST_F(RunnerTest, OverlayAtTheCentreFollowsOffsetsAndScreen) {
  runner.updateOverlay();
  EXPECT_EQ(windows.lastOverlayPos, (OverlayPosition{832, 412}));
  EXPECT_FALSE(overlayBlank());
  editor.editCrosshair([](CrosshairConfig& c) { c.offsetX = 100; });
  windows.screen = {2560, 1440};
  runner.onDisplayChange();
  EXPECT_EQ(windows.lastOverlayPos, (OverlayPosition{1252, 592}));
}

// Copies go to the window system's clipboard; the monitor height the editor reads game codes
// for is the screen's.
TEST_F(RunnerTest, ClipboardCopiesAndTheMonitorHeight) {
  editor.callbacks.onCopyText("CSpb9t3x5NtrX5fWaENsr8vusEtwpiURjzqauLkOiYHMqF");
  EXPECT_EQ(windows.clipboard, "CSpb9t3x5NtrX5fWaENsr8vusEtwpiURjzqauLkOiYHMqF");
  EXPECT_EQ(editor.callbacks.overlayMonitorHeight(), 1080);
  windows.screen = {2560, 1440};
  EXPECT_EQ(editor.callbacks.overlayMonitorHeight(), 1440);
}

// The editor's "Start with Windows" switch reads and writes the entry through the window system;
// where it offers none the editor shows no switch.
TEST_F(RunnerTest, StartAtLoginGoesThroughTheWindowSystem) {
  const EditorCallbacks& cb = editor.callbacks;
  EXPECT_EQ(cb.loginStartNow(), LoginStart::Unsupported);
  windows.login = LoginStart::OtherProgram;
  EXPECT_EQ(cb.loginStartNow(), LoginStart::OtherProgram);
  EXPECT_TRUE(cb.switchLoginStart(true).ok());
  EXPECT_EQ(windows.login, LoginStart::On);
  EXPECT_EQ(cb.loginStartNow(), LoginStart::On);
}

// The Games page and the monitor row read the open programs and the monitors' names through the
// window system each time; one that cannot tell them gets no callback, and the editor offers
// neither.
TEST_F(RunnerTest, OpenProgramsAndMonitorNamesGoThroughTheWindowSystem) {
  const EditorCallbacks& cb = editor.callbacks;
  ASSERT_TRUE(cb.openPrograms && cb.monitorNames);
  EXPECT_TRUE(cb.openPrograms().empty());
  windows.programs = {"game.exe"};
  EXPECT_EQ(cb.openPrograms(), std::vector<std::string>{"game.exe"});
  windows.monitorList = {{"DISPLAY1", 0, 0, 1920, 1080, true},
                         {"DISPLAY2", 1920, 0, 2560, 1440, false}};
  EXPECT_EQ(cb.monitorNames(), (std::vector<std::string>{"DISPLAY1", "DISPLAY2"}));

  windows.offersGames = false;
  windows.offersMonitors = false;
  runner.installCallbacks();
  EXPECT_FALSE(editor.callbacks.openPrograms);
  EXPECT_FALSE(editor.callbacks.monitorNames);
}

TEST_F(RunnerTest, CrosshairToggleFromF3AndTraySavesNothing) {
  runner.onHostMessage(HostMessage::ToggleOverlay, 0);
  EXPECT_FALSE(runner.crosshairVisible());
  EXPECT_FALSE(editor.overlayOn);  // the editor's switch holds the value
  EXPECT_TRUE(overlayBlank());     // a transparent window, not a hidden one
  EXPECT_EQ(windows.invalidations, 1);
  runner.onCommand(kIdTrayToggle);
  EXPECT_TRUE(runner.crosshairVisible());
  EXPECT_TRUE(editor.overlayOn);
  EXPECT_FALSE(overlayBlank());
  EXPECT_TRUE(saves.empty());

  runner.setEditorVisible(false);
  const int before = windows.invalidations;
  runner.onHostMessage(HostMessage::ToggleOverlay, 0);
  EXPECT_EQ(windows.invalidations, before);  // hidden editor: no repaint
}

TEST_F(RunnerTest, WaysToHideTheEditorSave) {
  struct Way {
    const char* name;
    std::function<void()> hide;
  };
  const Way ways[] = {
      {"F2", [&] { runner.onHostMessage(HostMessage::ToggleEditor, 0); }},
      {"close box", [&] { runner.onClose(); }},
      {"Escape", [&] { EXPECT_TRUE(runner.onKeyDown(kVkEscapeKey, false)); }},
      {"editor", [&] { editor.callbacks.onHideEditor(); }},
  };
  for (const Way& w : ways) {
    runner.setEditorVisible(true);
    saves.clear();
    windows.shows.clear();
    state.config.size = static_cast<int64_t>(saves.size() + 7);
    w.hide();
    if (std::string(w.name) == "editor") paint();  // the frame that called it ends
    EXPECT_FALSE(runner.editorVisible()) << w.name;
    EXPECT_EQ(windows.shows, (std::vector{EditorShow::Hide})) << w.name;
    ASSERT_EQ(saves.size(), 1u) << w.name;
    EXPECT_EQ(saves.back().config, state.config) << w.name;
  }
  // F2 again shows it without a save; the tray's left click and "Open Pinmark" show it too.
  saves.clear();
  runner.onHostMessage(HostMessage::ToggleEditor, 0);
  EXPECT_TRUE(runner.editorVisible());
  runner.setEditorVisible(false);
  runner.onHostMessage(HostMessage::TrayCallback, kMouseLeftUp);
  EXPECT_TRUE(runner.editorVisible());
  runner.setEditorVisible(false);
  runner.onCommand(kIdTrayOpen);
  EXPECT_TRUE(runner.editorVisible());
  EXPECT_EQ(saves.size(), 2u);  // the two hides in between
}

TEST_F(RunnerTest, KeysGoToTheEditorFirst) {
  editor.usesKeys = true;
  EXPECT_TRUE(runner.onKeyDown(kVkEscapeKey, false));  // a focused field took Escape
  EXPECT_TRUE(runner.editorVisible());
  editor.usesKeys = false;
  EXPECT_FALSE(runner.onKeyDown(kVkF3, false));  // left to the default handling
  EXPECT_EQ(editor.keys, (std::vector{kVkEscapeKey, kVkF3}));
  EXPECT_TRUE(saves.empty());
}

TEST_F(RunnerTest, ShowEditorRestoresAndRepaintOnlyWhenShown) {
  runner.setEditorVisible(false);
  int before = windows.invalidations;
  runner.onHostMessage(HostMessage::Repaint, 0);
  EXPECT_EQ(windows.invalidations, before);
  windows.shows.clear();
  runner.onHostMessage(HostMessage::ShowEditor, 0);
  EXPECT_TRUE(runner.editorVisible());
  EXPECT_EQ(windows.shows, (std::vector{EditorShow::Restore, EditorShow::Show}));
  before = windows.invalidations;
  runner.onHostMessage(HostMessage::Repaint, 0);
  EXPECT_EQ(windows.invalidations, before + 1);
  runner.onHostMessage(HostMessage::TrayCallback, kMouseRightUp);
  runner.onHostMessage(HostMessage::TrayCallback, 0x0200);  // a move: ignored
  EXPECT_EQ(windows.trayMenus, 1);
}

TEST_F(RunnerTest, F4CyclesBuiltInPresetsSavesAndRedraws) {
  const std::vector<std::string> order = {"Precision Dot (Red)", "Tactical Dual", "Valorant Pro",
                                          "Classic Green", "Default Cyan"};
  for (const std::string& name : order) {
    runner.onHostMessage(HostMessage::CyclePreset, 0);
    EXPECT_EQ(state.activePreset, name);
    EXPECT_EQ(state.config, state.presets.at(name));
    EXPECT_EQ(editor.activated.back(), name);  // chosen through the editor
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back().activePreset, name);
  }
  EXPECT_EQ(saves.size(), order.size());
  EXPECT_EQ(windows.overlayUpdates, static_cast<int>(order.size()));
  EXPECT_TRUE(tasks.pendingTasks() == 0);  // no upload or other work started
}

TEST_F(RunnerTest, CallbacksInsideAFrameRunAfterIt) {
  editor.onFrame = [](FakeEditor& ed) {
    ed.editCrosshair([](CrosshairConfig& c) { c.offsetX = 40; });
    ed.overlayOn = false;
    ed.callbacks.onToggleOverlay(false);
    ed.callbacks.onConfigChanged();
  };
  paint();
  EXPECT_EQ(windows.misplacedUpdates, 0);
  EXPECT_EQ(windows.overlayUpdates, 1);  // one update for everything the frame asked
  EXPECT_TRUE(overlayBlank());
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].config.offsetX, 40);
  EXPECT_EQ(windows.postCount(), 0);  // nothing posted from the window thread
  EXPECT_EQ(shown, (std::vector<int64_t>{960}));
}

TEST_F(RunnerTest, DragSavesOnceWhenReleasedButMovesTheOverlayAtOnce) {
  int64_t offset = 0;
  editor.onFrame = [&](FakeEditor& ed) {
    if (!ed.inputState.mouseDown) return;
    ed.inputState.activeId = "offset_x";
    ed.editCrosshair([&](CrosshairConfig& c) { c.offsetX = ++offset; });
  };
  runner.onLeftButtonDown(10, 10);
  EXPECT_TRUE(windows.captured);
  for (int i = 0; i < 20; ++i) {
    runner.onMouseMove(10 + i, 10);
    paint();
    EXPECT_EQ(windows.lastOverlayPos.x, 832 + offset);
  }
  EXPECT_TRUE(saves.empty());
  runner.onLeftButtonUp(30, 10);
  EXPECT_FALSE(windows.captured);
  EXPECT_EQ(editor.inputState.activeId, "");
  EXPECT_FALSE(editor.inputState.mouseDown);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].config.offsetX, 20);
}

TEST_F(RunnerTest, LosingTheCaptureEndsTheDrag) {
  editor.onFrame = [](FakeEditor& ed) {
    if (!ed.inputState.mouseDown) return;
    ed.inputState.activeId = "in_hlen";
    ed.editCrosshair([](CrosshairConfig& c) { c.innerHorizLength += 1; });
  };
  runner.onLeftButtonDown(5, 6);
  runner.onMouseMove(-20, 6);  // outside the window to the left
  EXPECT_EQ(editor.inputState.mouseX, -20);
  paint();
  EXPECT_TRUE(saves.empty());
  runner.onCaptureLost();
  EXPECT_FALSE(editor.inputState.mouseDown);
  EXPECT_FALSE(editor.inputState.justPressed);
  EXPECT_EQ(editor.inputState.activeId, "");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].config.innerHorizLength, state.config.innerHorizLength);
  paint();  // the next frame sees no press: nothing changes or saves
  EXPECT_EQ(saves.size(), 1u);

  // Our own release reports a capture change too; it ends nothing twice.
  windows.onRelease = [&] { runner.onCaptureLost(); };
  runner.onLeftButtonDown(1, 1);
  runner.onLeftButtonUp(1, 1);
  EXPECT_FALSE(editor.inputState.mouseDown);
}

TEST_F(RunnerTest, TypedPastedAndWheelInput) {
  for (uint32_t unit : {0x61u, 0xD83Du, 0xDE00u, 0xDC00u})
    runner.onChar(unit);
  EXPECT_EQ(editor.chars, (std::vector<char32_t>{U'a', U'\U0001F600'}));
  windows.clipboard = "KV-ABC\xC3\xA9";
  EXPECT_TRUE(runner.onKeyDown(kVkLetterV, true));
  EXPECT_EQ(editor.pasted, (std::vector<std::string>{"KV-ABC\xC3\xA9"}));
  EXPECT_TRUE(editor.keys.empty());  // Ctrl+V is the paste, not a key
  windows.clipboard.clear();
  EXPECT_TRUE(runner.onKeyDown(kVkLetterV, true));
  EXPECT_EQ(editor.pasted.size(), 1u);  // an empty clipboard pastes nothing
  runner.onMouseWheel(-120);
  EXPECT_EQ(editor.scrolls, (std::vector<int64_t>{-120}));
}

TEST_F(RunnerTest, ResizeFollowsTheClientArea) {
  runner.onSize(1200, 800);
  paint();
  EXPECT_EQ(editor.lastFrameSize, (std::pair<int64_t, int64_t>{1200, 800}));
  runner.onSize(0, 0);  // minimised
  paint();
  EXPECT_EQ(editor.lastFrameSize, (std::pair<int64_t, int64_t>{1200, 800}));
  EXPECT_EQ(runner.frame().width(), 1200);
  EXPECT_EQ(runner.frame().height(), 800);
  EXPECT_NE(runner.frame().windowBytes(), nullptr);
}

TEST_F(RunnerTest, AnimatingFramesRepaintEvery14Ms) {
  editor.animating = true;
  paint();
  tasks.advance(milliseconds(14));
  EXPECT_EQ(windows.drain(), (std::vector{HostMessage::Repaint}));
  editor.animating = false;
  paint();
  tasks.advance(milliseconds(100));
  EXPECT_TRUE(windows.drain().empty());
}

// Frames come only from input that changes something, animations, results and exposure: a
// pointer reported where it already was, or a wake-up with no result, asks for none.
TEST_F(RunnerTest, FramesOnlyForInputResultsAndAnimation) {
  EXPECT_EQ(runner.framesDrawn(), 0u);
  paint();
  paint();
  EXPECT_EQ(runner.framesDrawn(), 2u);
  EXPECT_EQ(editor.frames, 2);

  runner.onMouseMove(40, 30);
  EXPECT_EQ(windows.invalidations, 1);
  runner.onMouseMove(40, 30);  // the same place again: nothing moved
  EXPECT_EQ(windows.invalidations, 1);
  runner.onMouseMove(41, 30);
  EXPECT_EQ(windows.invalidations, 2);

  runner.onHostMessage(HostMessage::EditorChanged, 0);  // nothing was handed back
  EXPECT_EQ(windows.invalidations, 2);
  editor.results.push([] {});
  EXPECT_EQ(windows.drain(), (std::vector{HostMessage::EditorChanged}));
  runner.onHostMessage(HostMessage::EditorChanged, 0);
  EXPECT_EQ(windows.invalidations, 3);

  runner.setEditorVisible(false);
  const int hidden = windows.invalidations;
  editor.results.push([] {});
  windows.drain();
  runner.onHostMessage(HostMessage::EditorChanged, 0);
  EXPECT_EQ(windows.invalidations, hidden);  // a hidden editor is not drawn

  // Left alone after a still frame, nothing more is asked for, however long it waits.
  paint();
  tasks.advance(milliseconds(5000));
  EXPECT_TRUE(windows.drain().empty());
  EXPECT_EQ(windows.invalidations, hidden);
  EXPECT_EQ(runner.framesDrawn(), 3u);
}

TEST_F(RunnerTest, QuitSavesRemovesTheTrayAndEndsTheLoop) {
  state.config.color = "#123456";
  runner.onCommand(kIdTrayQuit);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].config.color, "#123456");
  EXPECT_EQ(windows.trayRemoves, 1);
  EXPECT_EQ(windows.quits, 1);

  // Changes made while the editor finishes its uploads (their results) are saved once more.
  editor.onFinish = [](FakeEditor& ed) { ed.callbacks.onConfigChanged(); };
  runner.finish();
  EXPECT_EQ(editor.finishes, 1);
  EXPECT_EQ(saves.size(), 2u);
}

TEST_F(RunnerTest, CallbacksKeptPastTheRunnerDoNothing) {
  // A background task may hand a result over after the runner is gone.
  AppState other;
  FakeEditor ed(other);
  FakeWindows win(ed);
  EditorCallbacks kept;
  {
    Runner r(RunnerDeps{ed, other, renderer, tasks, win,
                        [](const AppState&) { return Status::success(); }});
    r.installCallbacks();
    kept = ed.callbacks;
  }
  EXPECT_FALSE(ed.callbacks.onRequestRepaint);  // taken out again
  EXPECT_FALSE(ed.callbacks.onResultsQueued);
  std::thread([&] {
    kept.onResultsQueued();
    ed.results.push([] {});  // nobody is woken
  }).join();
  kept.onRequestRepaint();
  kept.onConfigChanged();
  EXPECT_EQ(win.postCount(), 0);
  kept.onCopyText("late");
  EXPECT_EQ(win.clipboard, "");
  EXPECT_EQ(kept.overlayMonitorHeight(), 0) << "unknown: the editor takes 1080";
}

// A save that fails is reported to the editor (which warns) and tried again with the next
// change and at quit; the editor is redrawn when it starts and when it stops failing.
TEST_F(RunnerTest, FailedSavesAreReportedAndTriedAgain) {
  editor.onFrame = [](FakeEditor& ed) { ed.callbacks.onConfigChanged(); };
  runner.onSize(200, 150);
  saveStatus = Status::fail("open config.json: Permission denied");
  int invalidations = windows.invalidations;
  runner.paint({});
  EXPECT_EQ(editor.saveResults, std::vector<std::string>{"open config.json: Permission denied"});
  EXPECT_GT(windows.invalidations, invalidations);
  EXPECT_EQ(saves.size(), 1u);

  runner.paint({});  // the next change: tried again
  EXPECT_EQ(saves.size(), 2u);
  EXPECT_EQ(editor.saveResults.size(), 2u);

  saveStatus = Status::success();
  invalidations = windows.invalidations;
  runner.paint({});
  EXPECT_EQ(editor.saveResults.back(), "");
  EXPECT_GT(windows.invalidations, invalidations);  // the warning goes away

  saveStatus = Status::fail("disk full");
  editor.onFrame = nullptr;
  runner.onCommand(kIdTrayQuit);
  EXPECT_EQ(editor.saveResults.back(), "disk full");
  runner.finish();
  EXPECT_EQ(saves.size(), 4u);
}

TEST_F(RunnerTest, TaskbarRestartAddsTheTrayIconAgain) {
  runner.onTaskbarCreated();
  EXPECT_EQ(windows.trayAdds, 1);
}

// The tray's toggle item names the key bound to toggling the crosshair from the start, and again
// each time a rebinding is saved; other saves leave it as it is.
TEST_F(RunnerTest, TrayToggleItemNamesTheBoundKey) {
  EXPECT_EQ(windows.trayLabels, (std::vector<std::string>{"Toggle Overlay (F3)"}));
  state.hotkeys.toggleOverlay = {0x78, kComboCtrl | kComboShift};
  settingsChanged();
  state.hotkeys.nextPreset = {0x79, 0};  // another action's key: the item stays
  settingsChanged();
  state.hotkeys.toggleOverlay = {};
  settingsChanged();
  EXPECT_EQ(windows.trayLabels,
            (std::vector<std::string>{"Toggle Overlay (F3)", "Toggle Overlay (Ctrl+Shift+F9)",
                                      "Toggle Overlay"}));
}

TEST_F(RunnerTest, OverlayCentredOnTheChosenMonitor) {
  windows.monitorList = {{"\\\\.\\DISPLAY1", 0, 0, 1920, 1080, true},
                         {"\\\\.\\DISPLAY2", -2560, -200, 2560, 1440, false}};
  runner.updateOverlay();
  EXPECT_EQ(windows.lastOverlayPos, (OverlayPosition{832, 412}));  // "": the primary
  state.monitor = "\\\\.\\DISPLAY2";
  settingsChanged();  // the choice is saved and moves the overlay
  EXPECT_EQ(windows.lastOverlayPos, (OverlayPosition{-2560 + 1152, -200 + 592}));
  editor.editCrosshair([](CrosshairConfig& c) { c.offsetX = -5; });
  runner.onHostMessage(HostMessage::EditorChanged, 0);
  EXPECT_EQ(windows.lastOverlayPos, (OverlayPosition{-2560 + 1147, -200 + 592}));
  windows.monitorList.pop_back();  // unplugged: back to the primary
  runner.onDisplayChange();
  EXPECT_EQ(windows.lastOverlayPos, (OverlayPosition{827, 412}));
}

TEST_F(RunnerTest, AimingButtonHidesAndShowsTheCrosshair) {
  runner.updateOverlay();
  runner.onHostMessage(HostMessage::AimHide, 0);
  EXPECT_TRUE(overlayBlank());
  EXPECT_TRUE(runner.crosshairVisible());  // the switch stays on
  EXPECT_FALSE(runner.crosshairShown());
  runner.onHostMessage(HostMessage::AimShow, 0);
  EXPECT_FALSE(overlayBlank());
  EXPECT_TRUE(saves.empty());
}

TEST_F(RunnerTest, LinkedGameInFrontShowsItsPresetWithoutChangingTheChosenOne) {
  state.gamePresets = {{"game.exe", "Precision Dot (Red)"}};
  runner.updateOverlay();
  const std::vector<uint8_t> cyan = windows.lastOverlay;

  windows.foreground = "GAME.exe";
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  EXPECT_NE(windows.lastOverlay, cyan);
  const int updates = windows.overlayUpdates;
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);  // the same program: no redraw
  EXPECT_EQ(windows.overlayUpdates, updates);
  EXPECT_EQ(state.activePreset, "Default Cyan");
  EXPECT_TRUE(editor.activated.empty());

  windows.foreground = "explorer.exe";
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  EXPECT_EQ(windows.lastOverlay, cyan);

  // Only with linked games: hidden elsewhere, shown in the game.
  state.onlyWithLinkedGames = true;
  settingsChanged();
  EXPECT_TRUE(overlayBlank());
  windows.foreground = "game.exe";
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  EXPECT_FALSE(overlayBlank());
  // The link removed while the game is in front: the chosen crosshair, hidden by the switch.
  state.gamePresets.clear();
  settingsChanged();
  EXPECT_TRUE(overlayBlank());
  ASSERT_FALSE(saves.empty());
  EXPECT_EQ(saves.back().activePreset, "Default Cyan");
}

// With the crosshair only in linked games, bringing Pinmark's own editor to the front shows the
// crosshair being edited; another program in front hides it again.
TEST_F(RunnerTest, OwnEditorInFrontShowsTheCrosshairOnlyWithLinkedGamesHides) {
  state.gamePresets = {{"game.exe", "Precision Dot (Red)"}};
  state.onlyWithLinkedGames = true;
  windows.foreground = "explorer.exe";
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  runner.updateOverlay();
  EXPECT_TRUE(overlayBlank());
  const std::vector<uint8_t> hidden = windows.lastOverlay;

  windows.foreground = "pinmark.exe";
  windows.ownInFront = true;
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  EXPECT_FALSE(overlayBlank());
  EXPECT_TRUE(runner.crosshairShown());
  // Its own crosshair, not a linked one: the editor shows what is being edited.
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  const std::vector<uint8_t> own = windows.lastOverlay;
  state.onlyWithLinkedGames = false;
  runner.updateOverlay();
  EXPECT_EQ(windows.lastOverlay, own);
  state.onlyWithLinkedGames = true;

  windows.foreground = "explorer.exe";
  windows.ownInFront = false;
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  EXPECT_TRUE(overlayBlank());
  EXPECT_EQ(windows.lastOverlay, hidden);
}

TEST_F(RunnerTest, ForegroundChangesRaiseTheOverlayAtMostFourTimesASecond) {
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  EXPECT_EQ(windows.raises, 1);
  tasks.advance(milliseconds(10));
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  EXPECT_EQ(windows.raises, 1);  // paced: one raise waits
  EXPECT_TRUE(windows.drain().empty());
  tasks.advance(milliseconds(240));
  EXPECT_EQ(windows.drain(), (std::vector{HostMessage::ForegroundChanged}));
  runner.onHostMessage(HostMessage::ForegroundChanged, 0);
  EXPECT_EQ(windows.raises, 2);
  tasks.advance(milliseconds(1000));
  EXPECT_TRUE(windows.drain().empty());  // nothing waits: no timer, no message
  EXPECT_EQ(tasks.nextTimerDeadline(), std::nullopt);
}

TEST_F(RunnerTest, WhileARowWaitsForKeysHotkeysAndPasteStandAside) {
  editor.capturing = true;
  editor.usesKeys = true;
  windows.clipboard = "text";
  const bool editorShown = runner.editorVisible();
  runner.onHostMessage(HostMessage::ToggleEditor, 0);
  runner.onHostMessage(HostMessage::ToggleOverlay, 0);
  runner.onHostMessage(HostMessage::CyclePreset, 0);
  EXPECT_EQ(runner.editorVisible(), editorShown);
  EXPECT_TRUE(runner.crosshairVisible());
  EXPECT_TRUE(editor.activated.empty());
  EXPECT_TRUE(runner.onKeyDown(kVkLetterV, true, true, false));
  EXPECT_TRUE(editor.pasted.empty());
  EXPECT_EQ(editor.keys, (std::vector<int>{kVkLetterV}));
  EXPECT_EQ(editor.keyModifiers, (std::vector<uint8_t>{kComboCtrl | kComboShift}));

  editor.capturing = false;
  runner.onHostMessage(HostMessage::ToggleOverlay, 0);
  EXPECT_FALSE(runner.crosshairVisible());
}

}  // namespace
}  // namespace pinmark
