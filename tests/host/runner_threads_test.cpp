// Background threads handing results to the editor while the window thread draws frames and
// handles messages: the results run on the window thread (the only one that touches the state),
// in order, and every overlay update and save happens there outside a frame, and the file ends up
// with the last state. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../base/thread_handoff.h"
#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "fake_host.h"
#include "render/crosshair_renderer.h"

namespace pinmark {
namespace {

TEST(RunnerThreads, BackgroundResultsAreSerialisedOnTheWindowThread) {
  AppState state = defaultAppState();
  FakeEditor editor(state);
  FakeWindows windows(editor);
  ManualClock clock;
  ManualTaskRunner tasks(clock);
  CrosshairRenderer renderer("");
  std::vector<AppState> saves;
  std::vector<std::thread::id> saveThreads;
  Runner runner(RunnerDeps{editor, state, renderer, tasks, windows, [&](const AppState& s) {
                             saves.push_back(s);
                             saveThreads.push_back(std::this_thread::get_id());
                             return Status::success();
                           }});
  runner.installCallbacks();
  runner.onSize(64, 48);  // small frames keep the loop quick
  // Frames change the state too, as slider edits do.
  editor.onFrame = [](FakeEditor& ed) {
    ed.editCrosshair([](CrosshairConfig& c) { c.offsetY += 1; });
  };

  constexpr int kThreads = 4, kChanges = 200;
  Latch ready(kThreads + 1);
  std::atomic<int> running{kThreads};
  std::atomic<int> wrongThread{0};
  std::vector<int> lastSeen(kThreads, -1);  // per worker, written by its results only
  std::atomic<bool> outOfOrder{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      ready.arriveAndWait();
      for (int i = 0; i < kChanges; ++i) {
        // The worker copies nothing of the state: it hands over what to write.
        editor.results.push([&, t, i] {
          if (std::this_thread::get_id() != windows.windowThread) ++wrongThread;
          if (lastSeen[t] != i - 1) outOfOrder = true;
          lastSeen[t] = i;
          state.cloudIds["p" + std::to_string(t)] = i;
          editor.editCrosshair([](CrosshairConfig& c) { c.offsetX += 1; });
          editor.callbacks.onRequestRepaint();
        });
      }
      if (running.fetch_sub(1) == 1) windows.post(HostMessage::ToggleEditor);  // the last one
    });
  }
  ready.arriveAndWait();

  // The window thread: a message loop that also draws a frame per message.
  int toggles = 0;
  while (toggles == 0) {
    const HostMessage m = *windows.take(true);
    if (m == HostMessage::ToggleEditor) ++toggles;
    if (m != HostMessage::ToggleEditor) runner.onHostMessage(m, 0);
    runner.paint({});
  }
  for (std::thread& w : workers)
    w.join();
  for (HostMessage m : windows.drain())
    runner.onHostMessage(m, 0);
  runner.setEditorVisible(false);  // a hide saves what is left

  EXPECT_EQ(wrongThread.load(), 0);
  EXPECT_FALSE(outOfOrder.load());
  EXPECT_EQ(windows.misplacedUpdates, 0);
  ASSERT_FALSE(saves.empty());
  for (std::thread::id id : saveThreads)
    EXPECT_EQ(id, windows.windowThread);
  EXPECT_EQ(saves.back().config.offsetX, kThreads * kChanges);
  EXPECT_EQ(saves.back().config, state.config);
  EXPECT_EQ(saves.back().cloudIds, state.cloudIds);
  EXPECT_EQ(windows.lastOverlayPos.x, overlayTopLeft(windows.screen, state.config.offsetX, 0).x);
}

}  // namespace
}  // namespace pinmark
