// The "Copy as game code" dialog: the active crosshair as a CS2 code, as CS2 console commands
// and as a Valorant code, each with a Copy button that puts it on the clipboard, and the list
// of what the codes leave out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogs/dialog_parts.h"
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

constexpr int64_t kLeft = 24, kRight = 576;  // the content's edges
constexpr int64_t kBoxRight = 484;           // the code boxes end here, the Copy buttons follow
constexpr int64_t kLinePitch = 16;
constexpr double kTextSize = 11;
constexpr int64_t kNotesTop = 350, kNotesBottom = 440;  // first and last line's middle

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

// One code: its label, its text in a box of `lines` lines, and the Copy button beside it; a
// press on the button copies the whole text and says so.
void drawCodeSection(Editor& ed, const Ui& ui, int64_t mx, int64_t my, int64_t y,
                     std::string_view label, std::string_view what, const std::string& text,
                     int64_t lines) {
  ui.fm.DrawTextMidY(ui.dst, label, 10, true, mx + kLeft, my + y, ColorTextDim);
  const Rect box{mx + kLeft, my + y + 10, kBoxRight - kLeft, 14 + kLinePitch * lines};
  fillRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 8, ColorInputBg);
  strokeRoundedRect(ui.dst, box.X, box.Y, box.W, box.H, 8, ColorBorderMed);
  const std::vector<std::string> shown = codeLines(ui.fm, text, box.W - 20, lines);
  for (size_t k = 0; k < shown.size(); ++k) {
    ui.fm.DrawTextMidY(ui.dst, shown[k], kTextSize, false, box.X + 10,
                       box.Y + 15 + kLinePitch * static_cast<int64_t>(k), ColorText);
  }
  const Rect copy{mx + kBoxRight + 8, box.Y, kRight - kBoxRight - 8, 30};
  if (!drawPillButton(ui, copy, "Copy", {.radius = 8, .active = true, .accent = ColorAccent})) {
    return;
  }
  ui.in.JustPressed = false;
  if (!ed.callbacks.OnCopyText) {
    ed.showToast("The clipboard cannot be reached here.", true);
    return;
  }
  ed.callbacks.OnCopyText(text);
  ed.showToast("Copied the " + std::string(what) + ".");
}

// What the codes leave out, one sentence per bullet (wrapped), as many as fit; the rest counted.
void drawLosses(const Ui& ui, int64_t mx, int64_t my, const std::vector<std::string>& lost) {
  ui.fm.DrawTextMidY(ui.dst, "LEFT OUT OF THE CODES", 10, true, mx + kLeft, my + kNotesTop - 20,
                     ColorTextDim);
  if (lost.empty()) {
    ui.fm.DrawTextMidY(ui.dst, "Nothing: both games can show this crosshair's settings.", kTextSize,
                       false, mx + kLeft, my + kNotesTop, ColorTextMuted);
    return;
  }
  const int64_t textX = mx + kLeft + 12, width = kRight - kLeft - 12;
  int64_t y = kNotesTop;
  for (size_t i = 0; i < lost.size(); ++i) {
    const std::vector<std::string> lines = wrapTextLines(ui.fm, lost[i], kTextSize, width, 2);
    const bool last = i + 1 == lost.size();
    const int64_t need = kLinePitch * static_cast<int64_t>(lines.size());
    // Keep a line for the count of those that do not fit.
    if (y + need - kLinePitch > kNotesBottom - (last ? 0 : kLinePitch)) {
      const std::string more = "... and " + std::to_string(lost.size() - i) + " more.";
      ui.fm.DrawTextMidY(ui.dst, more, kTextSize, false, textX, my + y, ColorTextDim);
      return;
    }
    ui.fm.DrawTextMidY(ui.dst, "\xE2\x80\xA2", kTextSize, false, mx + kLeft + 2, my + y,
                       ColorTextDim);
    for (const std::string& line : lines) {
      ui.fm.DrawTextMidY(ui.dst, line, kTextSize, false, textX, my + y, ColorTextMuted);
      y += kLinePitch;
    }
  }
}

}  // namespace

void drawGameCodeDialog(Editor& ed, const Ui& ui, int64_t mx, int64_t my) {
  const GameCodeTexts texts = activeGameCodes(ed);
  const std::string intro =
      "The crosshair \"" + boundedServiceText(ed.State.ActivePreset, kServiceLineBytes) +
      "\" for a screen " + std::to_string(gameCodeRenderHeight(ed)) + " pixels high.";
  drawTextFittedMidY(ui, intro, {.size = kTextSize, .bold = false, .maxWidth = kRight - kLeft},
                     mx + kLeft, my + 74, ColorTextMuted);

  drawCodeSection(ed, ui, mx, my, 98, "CS2 CODE", "CS2 code", texts.csCode, 1);
  drawCodeSection(ed, ui, mx, my, 154, "CS2 CONSOLE COMMANDS", "CS2 console commands",
                  texts.csCommands, 3);
  drawCodeSection(ed, ui, mx, my, 242, "VALORANT CODE", "Valorant code", texts.valorantCode, 2);
  FillRectBlend(ui.dst, mx + 1, my + 310, 598, 1, ColorBorderSubtle);
  drawLosses(ui, mx, my, texts.lost);
}

}  // namespace pinmark
