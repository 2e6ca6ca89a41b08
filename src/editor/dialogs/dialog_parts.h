// The dialogs that sit in the modal frame: one draw function per dialog, each in its own file
// here, called by the frame with the window's size after the frame has drawn the panel, the
// title row and the close button; each places its parts by its layout function (…_layout.h). Each
// gets the frame's press (hidden from everything under the dialog) and consumes the presses its
// controls take; a press left over inside the dialog does nothing, one outside closes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/pixels.h"
#include "ui/ui_context.h"

namespace pinmark {

class Editor;

// --- login_dialog.cpp ---------------------------------------------------------------------
// The account dialog, on either of its tabs (the frame sizes it by authTab).
void drawLoginDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH);

// --- share_dialog.cpp ---------------------------------------------------------------------
void drawShareDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH);

// --- settings_dialog.cpp ------------------------------------------------------------------
void drawSettingsDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH);

// --- detail_dialog.cpp --------------------------------------------------------------------
void drawDetailDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH);

// --- profile_dialog.cpp -------------------------------------------------------------------
void drawProfileDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH);

// --- rename_dialog.cpp --------------------------------------------------------------------
void drawRenameDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH);

// --- game_code_dialog.cpp -----------------------------------------------------------------
void drawGameCodeDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH);

// --- gradient_button.cpp ------------------------------------------------------------------
// The dialogs' main button: a sky-blue horizontal gradient (lighter while hovered) with a bold
// label centred in it. True on a press on box.
bool drawGradientButton(const Ui& ui, const Rect& box, int64_t radius, std::string_view label,
                        double labelSize);

}  // namespace pinmark
