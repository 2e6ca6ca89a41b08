// The editable text of a field: drawn with its selection and caret when it has the keyboard,
// scrolled to keep the caret in view and clipped to the field, and placed by the mouse (a press
// puts the caret at the nearest cluster edge and takes the keyboard, a drag selects). One line
// for the single-line fields, wrapped lines for a text box. The keys are the editor's (see
// ui/text_edit.h); the box, the placeholder and the counters are the caller's.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/pixels.h"
#include "ui/ui_context.h"

namespace pinmark {

struct EditableLine {
  Rect hit;             // a press here focuses the field
  int64_t x = 0;        // the text's left edge when not scrolled
  int64_t width = 0;    // the text's room
  int64_t centerY = 0;  // the text's vertical centre (drawTextMidY)
  double size = 12;
  bool masked = false;  // one star per character
};

// The field's text (nothing when value is empty: the caller shows the placeholder). While not
// focused a text wider than its room ends in "…".
void drawEditableLine(const Ui& ui, std::string_view id, const EditableLine& f,
                      std::string_view value);

struct EditableBox {
  Rect hit;
  int64_t x = 0, top = 0;  // the first shown line's top-left (drawStyled)
  int64_t width = 0;       // lines wrap to this
  int64_t lineHeight = 17;
  int64_t shownLines = 3;  // the box scrolls by lines to keep the caret's line shown
  double size = 12;
};

// A wrapped text (nothing when value is empty) in the box's lines.
void drawEditableWrapped(const Ui& ui, std::string_view id, const EditableBox& f,
                         std::string_view value);

// Whether the press of this frame lands on hit: the field then takes the keyboard (focusedId,
// pressTookFocus). For fields drawn by their owner.
bool takeFocusOnPress(InputState& in, std::string_view id, const Rect& hit);

}  // namespace pinmark
