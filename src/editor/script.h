// The editor script: a small text language that drives the editor the way a user does (mouse,
// keys, typed and pasted text, wheel, passing time) and takes pictures of its frames. Read here;
// played through the host's runner by ScriptSession (app/script_session.h) for the editor's tests
// and `pinmark-cli shot`.
//
// One event per line; blank lines and lines starting with "#" are skipped:
//   move X Y            the mouse moves to (X, Y)
//   down / up           the left button goes down / up where the mouse is
//   click X Y           move, down, up
//   drag X1 Y1 X2 Y2    move to the start, down, move to the end in steps, up
//   key NAME            Escape, Enter, Backspace, Delete, Tab, Left, Right, Home, End (each
//                       of the last four also as Shift+Left ...: selecting), Ctrl+A,
//                       Ctrl+C, Ctrl+X (copy and cut to the clipboard), or Ctrl+V (pastes
//                       the clipboard text)
//   text "..."          types the text, character by character (UTF-8; \" and \\ escapes)
//   clipboard "..."     sets the text Ctrl+V pastes
//   wheel N             a wheel turn of N (120 per notch, positive away from the user)
//   wait MS             lets MS milliseconds pass (background work and timers run)
//   shot FILE           hands the current frame to the session's picture writer
// After an input event the host repaints when the input asked for it (mouse, wheel, typed text,
// a key the editor used). Errors name the line: "line 3: unknown event 'jump'".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace pinmark {

struct ScriptEvent {
  enum class Kind { Move, Down, Up, Click, Drag, Key, Text, Clipboard, Wheel, Wait, Shot };
  Kind kind = Kind::Move;
  int64_t line = 0;            // 1-based line (or argument) number, for messages
  int64_t a = 0, b = 0;        // X Y, wheel delta, or milliseconds
  int64_t c = 0, d = 0;        // the end point of a drag
  std::string text;            // key name, typed or clipboard text, or picture file
  bool fromArguments = false;  // read from a list of events rather than lines

  // "line 3", or "event 3" for an event from a list.
  std::string place() const;
};

// Coordinates in a script lie within +-kMaxScriptCoordinate, waits up to kMaxScriptWaitMs.
inline constexpr int64_t kMaxScriptCoordinate = 1'000'000;
inline constexpr int64_t kMaxScriptWaitMs = 600'000;

// The events of a whole script text (one per line).
Result<std::vector<ScriptEvent>> parseScript(std::string_view text);
// One event per item (command-line arguments); messages name "event N" instead of the line.
Result<std::vector<ScriptEvent>> parseScriptEvents(std::span<const std::string> events);

}  // namespace pinmark
