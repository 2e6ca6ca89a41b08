// The "Copy as game code" dialog: the active crosshair as a CS2 code, as CS2 console commands
// and as a Valorant code, each with a Copy button that puts it on the clipboard, and the list
// of what the codes leave out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogs/dialog_parts.h"
#include "editor/dialogs/game_code_dialog_layout.h"
#include "editor/dialogs/service_text.h"
#include "editor/editor.h"
#include "editor/fitted_text.h"
#include "editor/game_codes.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

constexpr int64_t kLinePitch = GameCodeDialogLayout::kLinePitch;
constexpr double kTextSize = 11;

// Lines of a code shown in width pixels: Valorant codes break after a ";", commands after a
// space; the last line ends in "..." when the rest does not fit.
std::vector<std::string> codeLines(FontManager& fm, std::string_view text, int64_t width,
                                   int64_t maxLines) {
  std::string spaced;
  for (char c : text) {
    spaced += c;
    if (c == ';') spaced += ' ';
  }
  std::vector<std::string> lines = wrapTextLines(fm, spaced, kTextSize, width, maxLines);
  for (std::string& line : lines) {
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
      plain += line[i];
      if (line[i] == ';' && i + 1 < line.size() && line[i + 1] == ' ') ++i;
    }
    line = std::move(plain);
  }
  return lines;
}

// One code: its label, its text in its box, and the Copy button beside it; a press on the
// button copies the whole text and says so.
void drawCodeSection(Editor& ed, const Ui& ui, const GameCodeDialogLayout::Section& s,
                     std::string_view label, std::string_view what, const std::string& text) {
  ui.fm.drawTextMidY(ui.dst, label, 10, true, s.label.x, s.label.y, ColorTextDim);
  fillRoundedRect(ui.dst, s.box, 8, ColorInputBg);
  strokeRoundedRect(ui.dst, s.box, 8, ColorBorderMed);
  const std::vector<std::string> shown = codeLines(ui.fm, text, s.textW, s.lines);
  for (size_t k = 0; k < shown.size(); ++k) {
    ui.fm.drawTextMidY(ui.dst, shown[k], kTextSize, false, s.text.x,
                       s.text.y + kLinePitch * static_cast<int64_t>(k), ColorText);
  }
  if (!drawPillButton(ui, s.copy, "Copy", {.radius = 8, .active = true, .accent = ColorAccent})) {
    return;
  }
  ui.in.justPressed = false;
  if (!ed.callbacks.onCopyText) {
    ed.showToast("The clipboard cannot be reached here.", true);
    return;
  }
  ed.callbacks.onCopyText(text);
  ed.showToast("Copied the " + std::string(what) + ".");
}

// What the codes leave out, one sentence per bullet (wrapped), as many as fit; the rest counted.
void drawLosses(const Ui& ui, const GameCodeDialogLayout& l, const std::vector<std::string>& lost) {
  ui.fm.drawTextMidY(ui.dst, "LEFT OUT OF THE CODES", 10, true, l.lossesHeading.x,
                     l.lossesHeading.y, ColorTextDim);
  if (lost.empty()) {
    ui.fm.drawTextMidY(ui.dst, "Nothing: both games can show this crosshair's settings.", kTextSize,
                       false, l.lossesHeading.x, l.lossesTop, ColorTextMuted);
    return;
  }
  int64_t y = l.lossesTop;
  for (size_t i = 0; i < lost.size(); ++i) {
    const std::vector<std::string> lines = wrapTextLines(ui.fm, lost[i], kTextSize, l.lossW, 2);
    const bool last = i + 1 == lost.size();
    const int64_t need = kLinePitch * static_cast<int64_t>(lines.size());
    // Keep a line for the count of those that do not fit.
    if (y + need - kLinePitch > l.lossesBottom - (last ? 0 : kLinePitch)) {
      const std::string more = "... and " + std::to_string(lost.size() - i) + " more.";
      ui.fm.drawTextMidY(ui.dst, more, kTextSize, false, l.lossX, y, ColorTextDim);
      return;
    }
    ui.fm.drawTextMidY(ui.dst, "\xE2\x80\xA2", kTextSize, false, l.bulletX, y, ColorTextDim);
    for (const std::string& line : lines) {
      ui.fm.drawTextMidY(ui.dst, line, kTextSize, false, l.lossX, y, ColorTextMuted);
      y += kLinePitch;
    }
  }
}

}  // namespace

void drawGameCodeDialog(Editor& ed, const Ui& ui, int64_t winW, int64_t winH) {
  const GameCodeDialogLayout l = gameCodeDialogLayout(winW, winH);
  const GameCodeTexts texts = activeGameCodes(ed);
  const std::string intro =
      "The crosshair \"" + boundedServiceText(ed.state.activePreset, kServiceLineBytes) +
      "\" for a screen " + std::to_string(gameCodeRenderHeight(ed)) + " pixels high.";
  drawTextFittedMidY(ui, intro, {.size = kTextSize, .bold = false, .maxWidth = l.introW}, l.intro.x,
                     l.intro.y, ColorTextMuted);

  drawCodeSection(ed, ui, l.sections[0], "CS2 CODE", "CS2 code", texts.csCode);
  drawCodeSection(ed, ui, l.sections[1], "CS2 CONSOLE COMMANDS", "CS2 console commands",
                  texts.csCommands);
  drawCodeSection(ed, ui, l.sections[2], "VALORANT CODE", "Valorant code", texts.valorantCode);
  fillRectBlend(ui.dst, l.footerDivider, ColorBorderSubtle);
  drawLosses(ui, l, texts.lost);
}

}  // namespace pinmark
