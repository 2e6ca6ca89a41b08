// Text shortened with "..." to fit a width: at the end for names, at the start for fields.
#include "editor/fitted_text.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "ui/text_fit.h"

namespace pinmark {

namespace {

constexpr std::string_view kEllipsis = "...";
// More of a field's end than any field can show (a few hundred pixels of text).
constexpr size_t kTailBytes = 256;

}  // namespace

void drawTextFittedMidY(const Ui& ui, std::string_view text, const FittedText& fit, int64_t x,
                        int64_t centerY, Color c) {
  if (ui.fm.measureStyled(text, fit.size, fit.bold).w <= fit.maxWidth) {
    ui.fm.drawTextMidY(ui.dst, text, fit.size, fit.bold, x, centerY, c);
    return;
  }
  const std::string shortened = truncateText(ui.fm, text, fit.size, fit.bold, fit.maxWidth);
  ui.fm.drawTextMidY(ui.dst, shortened, fit.size, fit.bold, x, centerY, c);
}

std::string fitTail(FontManager& fm, std::string_view text, double size, bool bold,
                    int64_t maxWidth, int64_t suffixWidth) {
  const int64_t room = maxWidth - suffixWidth;
  if (text.size() <= kTailBytes) {
    std::string whole(text);
    if (fm.measureStyled(whole, size, bold).w <= room) return whole;
  }
  // Drop whole characters from the front until "..." and the rest fit (or nothing of text is
  // left). Only the last kTailBytes are candidates, so the search costs the same for a name of
  // any length (one from the service may be huge).
  size_t start = text.size() > kTailBytes ? text.size() - kTailBytes : 1;
  std::string shown;
  for (;; ++start) {
    while (start < text.size() && isUtf8ContinuationByte(text[start]))
      ++start;
    shown.assign(kEllipsis).append(text.substr(std::min(start, text.size())));
    if (start >= text.size() || fm.measureStyled(shown, size, bold).w <= room) break;
  }
  return shown;
}

void drawTextTailFittedMidY(const Ui& ui, std::string_view text, std::string_view tail,
                            const FittedText& fit, int64_t x, int64_t centerY, Color c) {
  const int64_t tailW = tail.empty() ? 0 : ui.fm.measureStyled(tail, fit.size, fit.bold).w;
  std::string shown = fitTail(ui.fm, text, fit.size, fit.bold, fit.maxWidth, tailW);
  shown.append(tail);
  ui.fm.drawTextMidY(ui.dst, shown, fit.size, fit.bold, x, centerY, c);
}

}  // namespace pinmark
