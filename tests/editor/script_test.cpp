// Editor scripts: what each line reads as, the errors that name their line, and how a session
// plays the host (frames after input, time passing with tasks, timers and animation frames).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/script_session.h"
#include "editor/script.h"
#include "editor_test_support.h"

namespace pinmark {
namespace {

using namespace std::chrono_literals;
using Kind = ScriptEvent::Kind;
using testing::EditorHarness;

TEST(ScriptParse, EveryEventReadsItsArguments) {
  // The script also mixes in a CRLF ending after the first move and an indented "down"; neither
  // may leak into the parsed arguments or the event name.
  Result<std::vector<ScriptEvent>> r = parseScript(
      "# a comment, then a blank line\n"
      "\n"
      "move 10 -20\r\n"
      "  down\n"
      "up\n"
      "click 5 6\n"
      "drag 1 2 300 400\n"
      "key Escape\n"
      "key Ctrl+V\n"
      "text \"h\xC3\xA9 \\\"quoted\\\" back\\\\slash\"\n"
      "clipboard \"\"\n"
      "wheel -120\n"
      "wait 800\n"
      "shot out/first.png\n"
      "shot \"with space.png\"\n");
  ASSERT_TRUE(r.ok()) << r.error();
  const std::vector<ScriptEvent>& e = *r;
  ASSERT_EQ(e.size(), 13u);
  EXPECT_EQ(e[0].kind, Kind::Move);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[0].a, 10);
  EXPECT_EQ(e[0].b, -20);
  EXPECT_EQ(e[1].kind, Kind::Down);
  EXPECT_EQ(e[2].kind, Kind::Up);
  EXPECT_EQ(e[3].kind, Kind::Click);
  EXPECT_EQ(e[4].kind, Kind::Drag);
  // All four numbers are compared in one go, so a swap between start and end of the drag shows up
  // in the failure output.
  EXPECT_EQ((std::vector<int64_t>{e[4].a, e[4].b, e[4].c, e[4].d}),
            (std::vector<int64_t>{1, 2, 300, 400}));
  EXPECT_EQ(e[5].text, "Escape");
  EXPECT_EQ(e[6].text, "Ctrl+V");
  EXPECT_EQ(e[7].kind, Kind::Text);
  // The two escapes are resolved, while the two bytes of the accented letter pass through as they
  // are.
  EXPECT_EQ(e[7].text, "h\xC3\xA9 \"quoted\" back\\slash");
  EXPECT_EQ(e[8].kind, Kind::Clipboard);
  EXPECT_EQ(e[8].text, "");
  EXPECT_EQ(e[9].a, -120);
  EXPECT_EQ(e[10].a, 800);
  EXPECT_EQ(e[11].text, "out/first.png");
  // A file name may stand bare or in quotes; the quotes are needed for the space and are not part
  // of the name.
  EXPECT_EQ(e[12].text, "with space.png");
  EXPECT_EQ(e[12].place(), "line 15");
}

// Messages are compared in full, so a change to the wording, a limit or the list of keys in the
// parser has to be repeated here.
TEST(ScriptParse, ErrorsNameTheLine) {
  struct Case {
    std::string_view script;
    std::string_view error;
  };
  // Some rows sit on an edge: 600001 is one past the longest wait; the twenty-digit wheel turn
  // does not fit in 64 bits and is still echoed digit by digit; a backslash as the last character
  // counts as a missing closing quote, not as a bad escape; event names are case-sensitive.
  const Case cases[] = {
      {"move 1 2\nwait 10\njump 3", "line 3: unknown event 'jump'"},
      {"move 1", "line 1: missing Y"},
      {"click a 2", "line 1: 'a' is not a whole number"},
      {"click 1.5 2", "line 1: '1.5' is not a whole number"},
      {"move 1 2 3", "line 1: unexpected '3' after move"},
      {"\n\nmove 2000000 0", "line 3: X 2000000 is out of range (-1000000 to 1000000)"},
      {"wheel 99999999999999999999", "line 1: wheel turn 99999999999999999999 is out of range"},
      {"wait -1", "line 1: wait -1 is out of range (0 to 600000)"},
      {"wait 600001", "line 1: wait 600001 is out of range (0 to 600000)"},
      {"key F5",
       "line 1: unknown key 'F5' (Escape, Enter, Backspace, Delete, Tab, Left, Right, Home, End, "
       "Shift+ one of those four, Ctrl+A, Ctrl+C, Ctrl+X or Ctrl+V)"},
      {"key",
       "line 1: unknown key '' (Escape, Enter, Backspace, Delete, Tab, Left, Right, Home, End, "
       "Shift+ one of those four, Ctrl+A, Ctrl+C, Ctrl+X or Ctrl+V)"},
      {"text abc", "line 1: expected a text in double quotes"},
      {"text \"abc", "line 1: the text has no closing quote"},
      {"text \"abc\\", "line 1: the text has no closing quote"},
      {"text \"a\\nb\"", "line 1: unknown escape '\\n' (only \\\" and \\\\)"},
      {"text \"abc\" x", "line 1: unexpected 'x' after text"},
      {"text \"\xFF\"", "line 1: the text is not valid UTF-8"},
      {"shot", "line 1: missing file name"},
      {"down now", "line 1: unexpected 'now' after down"},
      {"Move 1 2", "line 1: unknown event 'Move'"},
  };
  for (const Case& c : cases) {
    Result<std::vector<ScriptEvent>> r = parseScript(c.script);
    // A script that parses by mistake ends the whole test here, before error() is read from a
    // successful result; a wrong message in the next check lets the remaining cases run.
    ASSERT_FALSE(r.ok()) << c.script;
    EXPECT_EQ(r.error(), c.error) << c.script;
  }
}

TEST(ScriptParse, EventListsNameTheEvent) {
  const std::vector<std::string> good = {"click 1 2", "key Tab", "text \"a b\""};
  Result<std::vector<ScriptEvent>> r = parseScriptEvents(good);
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_EQ(r->size(), 3u);
  EXPECT_EQ((*r)[2].text, "a b");
  EXPECT_EQ((*r)[2].place(), "event 3");

  const std::vector<std::string> bad = {"click 1 2", "hop"};
  EXPECT_EQ(parseScriptEvents(bad).error(), "event 2: unknown event 'hop'");
  // Both halves are valid events by themselves; the line break inside one argument is what gets
  // refused, which keeps event numbers equal to argument positions.
  const std::vector<std::string> twoLines = {"click 1 2\nkey Tab"};
  EXPECT_EQ(parseScriptEvents(twoLines).error(), "event 1: one event per argument");
}

// --- Sessions ---------------------------------------------------------------------------------

TEST(ScriptSession, InputEventsDrawFramesAsTheHostWould) {
  EditorHarness h;
  // Later counts are written as sums on top of this one, each term being the frames of one step,
  // so a changed step shifts all the checks after it.
  const uint64_t start = h.session->framesDrawn();
  EXPECT_EQ(start, 1u);  // the window's first paint
  h.run("move 100 100");
  EXPECT_EQ(h.session->framesDrawn(), start + 1);
  h.run("click 120 130");  // move, down, up
  EXPECT_EQ(h.session->framesDrawn(), start + 4);
  EXPECT_EQ(h.ed->input.mouseX, 120);
  EXPECT_FALSE(h.ed->input.mouseDown);
  EXPECT_FALSE(h.ed->input.justPressed);  // the frame took the press
  // 80 pixels at 8 a step make 10 moves; with the first move, the press and the release that is 13
  // frames.
  h.run("drag 0 0 80 0");                 // move, down, 10 steps of 8 pixels, up
  EXPECT_EQ(h.session->framesDrawn(), start + 4 + 13);
  // At 8 pixels a step this drag would need 125000 moves; the cap gives 32, plus the same three
  // frames, 35 in all. The last step still lands exactly on the end point.
  h.run("drag 0 0 1000000 -1000000");  // far drags take at most 32 steps
  EXPECT_EQ(h.session->framesDrawn(), start + 4 + 13 + 35);
  EXPECT_EQ(h.ed->input.mouseY, -1000000);
  h.run("key Tab");  // not used by the editor: the host draws nothing
  EXPECT_EQ(h.session->framesDrawn(), start + 4 + 13 + 35);
  // Four events add three frames, so the count is not simply one per event.
  h.run("key Backspace\nwheel -120\ntext \"ab\"\nclipboard \"x\"");
  EXPECT_EQ(h.session->framesDrawn(), start + 4 + 13 + 35 + 3);
}

TEST(ScriptSession, WaitRunsTasksAndTimersAtTheirTimeAndRepaintsWhenAsked) {
  EditorHarness h;
  // Times are taken from the harness clock, which the script's waits move forward, so the exact
  // comparisons below do not depend on how fast the test runs.
  const auto t0 = h.clock.now();
  std::vector<std::chrono::milliseconds> ran;
  const auto note = [&] {
    ran.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(h.clock.now() - t0));
  };
  h.tasks.post([&] { note(); });
  h.tasks.postDelayed(500ms, [&] {
    note();
    h.ed->triggerRepaint();
  });
  // Due after the first wait has ended at 1000 ms, so it has to stay queued until the second one.
  h.tasks.postDelayed(5000ms, [&] { note(); });
  const uint64_t frames = h.session->framesDrawn();
  h.run("wait 1000");
  EXPECT_EQ(ran, (std::vector<std::chrono::milliseconds>{0ms, 500ms}));
  EXPECT_EQ(h.clock.now() - t0, 1000ms);
  EXPECT_EQ(h.session->framesDrawn(), frames + 1);  // the repaint the timer asked for; idle else
  // This wait ends at exactly 5000 ms, the moment the last timer is due: a timer on the end of a
  // wait still runs. It asks for no repaint, so the frame count stays.
  h.run("wait 4000");
  EXPECT_EQ(ran.back(), 5000ms);
  EXPECT_EQ(h.session->framesDrawn(), frames + 1);
}

TEST(ScriptSession, WaitDrawsAFrameEvery14MsWhileTheEditorAnimates) {
  EditorHarness h;
  h.ed->showToast("Saved");
  h.run("move 1 1");  // the frame that starts the toast
  // Counted after the move, so the frame that starts the toast is left out and 140 ms at 14 ms a
  // frame gives exactly 10.
  const uint64_t frames = h.session->framesDrawn();
  h.run("wait 140");
  EXPECT_EQ(h.session->framesDrawn(), frames + 10);
  h.run("wait 10000");  // the toast ends after 3.2 s; then no more frames
  const uint64_t afterToast = h.session->framesDrawn();
  // The difference includes the ten frames of the first wait: 3200 / 14 is about 228.6 frames for
  // the whole toast, with 3 either way for where its start and end fall between frames.
  EXPECT_NEAR(static_cast<double>(afterToast - frames), 3200.0 / 14, 3);
  h.run("wait 10000");
  EXPECT_EQ(h.session->framesDrawn(), afterToast);
}

// The session plays the program's own runner: hiding saves, a hidden window is not painted, the
// overlay is drawn at the screen's centre, and typed text reaches the editor as the window's
// UTF-16 code units would (a surrogate pair for an emoji).
TEST(ScriptSession, ThePlayerIsTheProgramsRunner) {
  EditorHarness h;
  ScriptSession& s = *h.session;
  EXPECT_EQ(s.overlayUpdates, 1);  // the crosshair shows from the start
  EXPECT_TRUE(s.overlayCrosshair.has_value());

  // Focus is set directly instead of by a click, so the typed text has a field to go to without
  // the share dialog being opened.
  h.ed->input.focusedId = "share_desc";
  h.run("text \"go \xF0\x9F\x8E\xAF!\"");
  EXPECT_EQ(h.ed->shareDesc, "go \xF0\x9F\x8E\xAF!");
  // No field may hold the focus when Escape comes, since the key is meant for the window here.
  h.ed->input.focusedId.clear();

  // Taken after the typing, so the one extra save can be put down to the hiding alone.
  const int64_t saves = h.configChanges();
  h.run("key Escape");
  EXPECT_TRUE(s.editorHidden);
  EXPECT_EQ(h.configChanges(), saves + 1) << "the runner saves when the editor is hidden";
  const uint64_t frames = s.framesDrawn();
  h.run("move 300 300\nwheel -120\nwait 100");
  EXPECT_EQ(s.framesDrawn(), frames) << "a hidden window is not painted";
}

TEST(ScriptSession, ShotsGoToTheWriterAndTheirFailuresNameTheLine) {
  EditorHarness h;
  // Each shot is handed to the harness's writer under the file name from the script, at the
  // window's 960 x 620 size.
  h.run("move 5 5\nshot first\nwheel -120\nshot second");
  ASSERT_EQ(h.shots.size(), 2u);
  EXPECT_EQ(h.shots.at("first").width(), 960);
  EXPECT_EQ(h.shots.at("second").height(), 620);

  // A second session on the same editor, clock and task queue, with a size of its own and a writer
  // that refuses each picture.
  ScriptSession failing(*h.ed, h.renderer, h.clock, h.tasks, 200, 150,
                        [](const std::string& file, const RgbaImage&) {
                          return Status::fail("cannot write " + file);
                        });
  Result<std::vector<ScriptEvent>> events = parseScript("move 1 1\n\nshot a.png\nmove 2 2");
  ASSERT_TRUE(events.ok());
  EXPECT_EQ(failing.run(*events).error(), "line 3: cannot write a.png");
  // The first move set 1 and the move after the failed shot would have set 2.
  EXPECT_EQ(h.ed->input.mouseX, 1);  // the script stopped there
}

}  // namespace
}  // namespace pinmark
