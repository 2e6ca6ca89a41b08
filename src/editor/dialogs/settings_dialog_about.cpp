// The settings dialog's About page: this build's version, how it draws, and how much memory the
// process holds, measured when the page is drawn but at most once a second, so that frames
// drawn in between read no file.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "editor/dialogs/settings_dialog_about_layout.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "platform/process_memory.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

constexpr std::string_view kVersionText = "Pinmark v" PINMARK_VERSION " (native C++)";
constexpr auto kMemoryRefresh = std::chrono::seconds(1);

// The memory line, measured again once the last reading is a second old.
const std::string& memoryLine(Editor& ed) {
  const auto now = ed.clock.now();
  if (!ed.aboutMemoryAt || now - *ed.aboutMemoryAt >= kMemoryRefresh || now < *ed.aboutMemoryAt) {
    ed.aboutMemory = memoryLineText(ed.readMemory ? ed.readMemory() : processWorkingSetBytes());
    ed.aboutMemoryAt = now;
  }
  return ed.aboutMemory;
}

}  // namespace

std::string memoryLineText(std::optional<uint64_t> bytes) {
  if (!bytes) return "not available on this system";
  char text[48];
  std::snprintf(text, sizeof text, "%.1f MB working set",
                static_cast<double>(*bytes) / (1024.0 * 1024.0));
  return text;
}

void drawSettingsAboutPage(Editor& ed, const Ui& ui, const Rect& page) {
  const AboutPageLayout l = aboutPageLayout(page);
  fillRoundedRect(ui.dst, l.card, 10, ColorCardBg);
  strokeRoundedRect(ui.dst, l.card, 10, ColorBorderSubtle);

  const std::array<std::pair<std::string_view, std::string_view>, 5> rows = {{
      {"Version", kVersionText},
      {"Renderer", "100% Pure Software 2D + Win32 GDI"},
      {"GPU Usage", "0% (zero DirectX / Vulkan overhead)"},
      {"Memory", memoryLine(ed)},
      {"Tray Icon", "X minimizes to system tray instead of closing"},
  }};
  for (size_t k = 0; k < rows.size(); ++k) {
    const AboutPageLayout::Row& at = l.rows[k];
    ui.fm.drawTextMidY(ui.dst, rows[k].first, 11, true, at.key.x, at.key.y, ColorTextDim);
    drawTextWithin(ui, rows[k].second, 11, false, at.value.x, at.value.y, l.valueW, ColorText);
  }
}

}  // namespace pinmark
