// The layers of an editor frame, one file each, in the order the frame draws them: header,
// page (preview and settings card, or the community view), menus, colour picker, dialog,
// toast. Every function here runs on the window thread and draws through ui, whose
// input is the editor's input (the frame hides a press from layers it must not reach).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/header_layout.h"
#include "editor/page_layout.h"
#include "editor/preset_menu_layout.h"
#include "editor/profile_menu_layout.h"
#include "render/pixels.h"
#include "ui/ui_context.h"

namespace pinmark {

class Editor;

// --- editor.cpp ---------------------------------------------------------------------------
// Takes the keyboard from the focused field; a hex colour being typed is applied as on any
// other loss of focus.
void dropFocus(Editor& ed);

// --- header.cpp ---------------------------------------------------------------------------
// A search text that is a share code: "KV-" and more once trimmed, in any letter case.
bool isShareCode(std::string_view search);
// The search text is a share code or a game code: the "Import" button is shown.
bool showsImportButton(std::string_view search);
// The header for the editor's fonts, account and search text in a window w wide.
HeaderLayout editorHeaderLayout(const Editor& ed, int64_t w);
void drawHeader(Editor& ed, const Ui& ui, const HeaderLayout& l);

// --- preset_menu.cpp ----------------------------------------------------------------------
// The preset menu under the command bar for the editor's presets and scroll.
PresetMenuLayout editorPresetMenuLayout(const Editor& ed, const Rect& commandBar, int64_t winH);
void drawPresetDropdownMenu(Editor& ed, const Ui& ui, const PresetMenuLayout& l);
// A wheel turn (120 per notch) over the open preset menu scrolls it; true when the menu took
// it (the mouse is over the menu), so nothing beneath scrolls.
bool scrollPresetMenu(Editor& ed, int64_t delta);

// --- profile_menu.cpp ---------------------------------------------------------------------
// True when the user signed out (signOut has saved the state already).
bool drawProfileDropdownMenu(Editor& ed, const Ui& ui, const ProfileMenuLayout& l);

// --- preset_actions.cpp -------------------------------------------------------------------
// Creates "Custom N" from the working settings and makes it active (toast, cloud creation).
void createPreset(Editor& ed);
// Deletes an own preset (and its cloud copy when signed in); the default crosshair becomes
// active when it was the active one.
void deletePreset(Editor& ed, const std::string& name);
// The share button's rule: the share dialog when signed in, else the sign-in dialog.
void openShareOrLogin(Editor& ed);

// --- rename.cpp ---------------------------------------------------------------------------
void openRenameModal(Editor& ed, const std::string& name);
void submitRename(Editor& ed);

// --- preview_panel.cpp --------------------------------------------------------------------
void drawPreviewSidebar(Editor& ed, const Ui& ui, Rect card);
void drawPreviewTargetBox(Editor& ed, const Ui& ui, int64_t bx, int64_t by, int64_t size);

// --- settings_panel.cpp (and settings_tabs.cpp) -------------------------------------------
// True when any setting was edited this frame.
bool drawSettingsCard(Editor& ed, const Ui& ui, Rect card);
int64_t calcSettingsTabHeight(const Editor& ed);

// --- color_picker.cpp ---------------------------------------------------------------------
Rect colorPickerRect(const Editor& ed, int64_t winW, int64_t winH);
// True when the colour changed this frame.
bool drawColorPickerPopover(Editor& ed, const Ui& ui, int64_t winW, int64_t winH);

// --- community_view.cpp -------------------------------------------------------------------
void drawCommunityView(Editor& ed, const Ui& ui, Rect area);

// --- dialogs/modal_frame.cpp --------------------------------------------------------------
void drawModal(Editor& ed, const Ui& ui, int64_t w, int64_t h);

// --- toast.cpp ----------------------------------------------------------------------------
// The toast's box, which a press dismisses; none while no toast is visible.
std::optional<Rect> toastRect(Editor& ed, int64_t w, int64_t h);
void drawToast(Editor& ed, const Ui& ui, int64_t w, int64_t h);

}  // namespace pinmark
