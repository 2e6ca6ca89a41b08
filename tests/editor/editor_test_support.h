// The editor test harness: an Editor on a manual clock and task runner, the shipped Raleway font
// for both weights (so pixels do not depend on the machine's fonts), a crosshair renderer on the
// shipped assets, and a script session that plays the host (it counts the callbacks). Optionally
// a loopback fake of the cloud service, named in the state before the editor is made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/script_session.h"
#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "config/crosshair_config.h"
#include "editor/editor.h"
#include "fake_http_server.h"
#include "render/crosshair_renderer.h"
#include "render/pixels.h"
#include "ui/font_manager.h"

namespace pinmark::testing {

// The editor window's size at start, which most editor tests draw at.
inline constexpr int64_t kW = 960, kH = 620;

// The loopback fake of the cloud service, for tests that use the harness's server.
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// A handler for the fake service that takes every upload as the new cloud copy id of name and
// answers every other request with an empty list.
inline auto acceptUploadsAs(int64_t id, std::string name) {
  return [id, name = std::move(name)](const RecordedRequest& r) {
    FakeReply reply;
    reply.status = r.method == "POST" ? 201 : 200;
    reply.body = r.method == "POST"
                     ? "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name + "\"}"
                     : "[]";
    return reply;
  };
}

inline const std::string kEditorFontPath = PINMARK_ASSETS_DIR "/Raleway.ttf";

struct EditorHarnessOptions {
  int64_t width = 960, height = 620;
  bool start = true;  // call Editor::Start once the callbacks are installed, as the host does
  bool fakeService = false;  // serve the cloud service from a loopback fake named in the state
  // Debian's fonts for other scripts and emoji after Raleway (DejaVu Sans, WenQuanYi Micro Hei,
  // Noto Color Emoji; installed by scripts/install-native-deps.sh).
  bool fallbackFonts = false;
};

inline const std::string kDejaVuFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kWqyFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline const std::string kEmojiFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

class EditorHarness {
 public:
  explicit EditorHarness(AppState initial = defaultAppState(), EditorHarnessOptions options = {})
      : state(std::move(initial)) {
    if (options.fakeService) {
      server = std::make_unique<FakeHttpServer>();
      state.serverUrl = server->baseURL();
    }
    FontSearchLists lists;
    lists.regular = {kEditorFontPath};
    lists.bold = {kEditorFontPath};
    if (options.fallbackFonts) {
      lists.fallback = {FontFile{kDejaVuFontPath, 0}, FontFile{kWqyFontPath, 0},
                        FontFile{kEmojiFontPath, 0}};
    }
    fonts = FontManager::fromSearchLists(lists);
    ed = makeEditor(EditorDeps{renderer, *fonts, tasks, clock, nullptr}, state);
    session =
        std::make_unique<ScriptSession>(*ed, renderer, clock, tasks, options.width, options.height,
                                        [this](const std::string& name, const RgbaImage& frame) {
                                          shots[name] = frame;
                                          return Status::success();
                                        });
    if (options.start) ed->start();
  }

  // Runs a script; a line that fails fails the test.
  void run(std::string_view script) {
    const Status s = tryRun(script);
    if (!s.ok()) ADD_FAILURE() << s.error();
  }
  Status tryRun(std::string_view script) {
    Result<std::vector<ScriptEvent>> events = parseScript(script);
    if (!events.ok()) return events.status();
    return session->run(*events);
  }

  Editor& editor() { return *ed; }
  const RgbaImage& frame() const { return session->picture(); }
  Color pixel(int64_t x, int64_t y) const { return frame().pixel(x, y); }
  int64_t configChanges() const { return session->configChanges(); }

  ManualClock clock;
  ManualTaskRunner tasks{clock};
  std::unique_ptr<FakeHttpServer> server;
  std::unique_ptr<FontManager> fonts;
  CrosshairRenderer renderer{PINMARK_ASSETS_DIR};
  AppState state;
  std::unique_ptr<Editor> ed;
  std::unique_ptr<ScriptSession> session;
  std::map<std::string, RgbaImage> shots;  // the pictures of `shot NAME` events, by name
};

}  // namespace pinmark::testing
