// The settings dialog's four pages, each drawn in the page's area right of the navigation
// column, under the page's headline and sub-line (settings_dialog_layout.h), and placed by its
// layout function (settings_dialog_…_layout.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <string_view>

#include "base/color.h"
#include "ui/ui_context.h"

namespace pinmark {

class Editor;

// --- settings_dialog.cpp: text within its room ----------------------------------------------
// text starting at x, centred on centerY, at size when it fits in maxWidth pixels; otherwise a
// little smaller (down to 8), and shortened with "..." only if even that is too wide. The
// dialog's fixed texts fit at their sizes in the interface font; a wider fallback font shrinks
// them instead of running them past the cards and the panel.
void drawTextWithin(const Ui& ui, std::string_view text, double size, bool bold, int64_t x,
                    int64_t centerY, int64_t maxWidth, Color c);

// --- settings_dialog_overlay.cpp: the overlay's position offset ---------------------------
void drawSettingsOverlayPage(Editor& ed, const Ui& ui, const Rect& page);

// --- settings_dialog_hotkeys.cpp: the global keys and the aiming button ----------------------
void drawSettingsHotkeysPage(Editor& ed, const Ui& ui, const Rect& page);

// --- settings_dialog_account.cpp: the cloud account -----------------------------------------
// True when the page replaced the settings dialog by another ("Sign In / Register").
bool drawSettingsAccountPage(Editor& ed, const Ui& ui, const Rect& page);

// --- settings_dialog_about.cpp: the program -------------------------------------------------
void drawSettingsAboutPage(Editor& ed, const Ui& ui, const Rect& page);
// The About page's memory value for a reading in bytes ("32.4 MB working set"), or the text
// saying it is not known.
std::string memoryLineText(std::optional<uint64_t> bytes);

}  // namespace pinmark
