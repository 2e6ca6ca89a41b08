// The dialogs that sit in the modal frame: one draw function per dialog, each in its own file
// here, called by the frame with the dialog's top-left corner after the frame has drawn the
// panel, the title row and the close button. Each gets the frame's press (hidden from
// everything under the dialog) and consumes the presses its controls take; a press left over
// inside the dialog does nothing, one outside closes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/pixels.h"
#include "ui/ui_context.h"

namespace pinmark {

class Editor;

// --- rename_dialog.cpp --------------------------------------------------------------------
void drawRenameDialog(Editor& ed, const Ui& ui, int64_t mx, int64_t my);

// --- gradient_button.cpp ------------------------------------------------------------------
// The dialogs' main button: a sky-blue horizontal gradient (lighter while hovered) with a bold
// label centred in it. True on a press on box.
bool drawGradientButton(const Ui& ui, const Rect& box, int64_t radius, std::string_view label,
                        double labelSize);

}  // namespace pinmark
