// The mouse and keyboard record that immediate-mode controls read while they are drawn, and
// the hit test every control uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/pixels.h"

namespace pinmark {

struct InputState {
  int64_t mouseX = 0, mouseY = 0;  // buffer pixels; may lie outside while a drag is held
  bool mouseDown = false;          // the left button is held
  bool justPressed = false;        // the button went down since the last frame
  std::string activeId;            // the control being dragged, empty when none
  std::string focusedId;           // the text field that has the keyboard, empty when none
  // The focused field's caret and selection: byte offsets into its text on cluster boundaries,
  // Caret where typing goes, selectionAnchor the other end of the selection (equal to Caret
  // when nothing is selected). They belong to caretField; a field that gains the keyboard
  // starts with the caret at the end of its text (see syncCaret in ui/text_edit.h).
  std::string caretField;
  size_t caret = 0, selectionAnchor = 0;
  uint64_t caretTextKey = 0;    // a digest of the text they were set for (see syncCaret)
  int64_t textScrollX = 0;      // pixels of the focused field's text scrolled out of view
  bool shiftHeld = false;       // while a key is handled: Shift extends the selection
  bool ctrlHeld = false;        // while a key is handled: Ctrl+A selects all
  bool altHeld = false;         // while a key is handled (a new hotkey takes it)
  bool pressTookFocus = false;  // a text field took this frame's press
};

// True when x <= mouseX <= x + w and y <= mouseY <= y + h: both far edges are included.
bool isHover(const InputState& in, int64_t x, int64_t y, int64_t w, int64_t h);

// A press on the box: justPressed together with isHover.
inline bool isPressOn(const InputState& in, int64_t x, int64_t y, int64_t w, int64_t h) {
  return in.justPressed && isHover(in, x, y, w, h);
}

// The same for a Rect (X, Y, W, H).
inline bool isHover(const InputState& in, const Rect& r) {
  return isHover(in, r.x, r.y, r.w, r.h);
}
inline bool isPressOn(const InputState& in, const Rect& r) {
  return isPressOn(in, r.x, r.y, r.w, r.h);
}

}  // namespace pinmark
