// Text utilities of the widgets: compact number display, ellipsis truncation and word wrap.
// Truncation and wrapping measure each character once (prefix and word runs are joined with
// the kerning at the seam), so they take time linear in the text's length.
#include "ui/text_fit.h"

#include <cmath>
#include <cstdio>

#include "base/text.h"
#include "ui/font_face.h"
#include "ui/text_layout.h"

namespace pinmark {

namespace {

constexpr std::string_view kEllipsis = "...";

// truncateText with the face already locked.
std::string truncateIn(Face& face, std::string_view text, int64_t maxWidth) {
  if (runPixels(measureRun(face, text)) <= maxWidth) return std::string(text);
  const TextRun dots = measureRun(face, kEllipsis);
  // Prefixes of 1 .. count-1 characters, each followed by "...": the longest that fits wins,
  // which is the first one that fits when counting down from the longest.
  TextRun prefix;
  size_t bestEnd = 0;
  bool found = false;
  size_t i = 0;
  while (i < text.size()) {
    if (!prefix.empty && runPixels(joinRuns(face, prefix, dots)) <= maxWidth) {
      bestEnd = i;
      found = true;
    }
    size_t len = 1;
    decodeUtf8(text, i, len);
    prefix = joinRuns(face, prefix, measureRun(face, text.substr(i, len)));
    i += len;
  }
  if (!found) return std::string(kEllipsis);
  std::string out(text.substr(0, bestEnd));
  out += kEllipsis;
  return out;
}

}  // namespace

std::string formatFloatCompact(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  const double r = std::round(v * 1000) / 1000;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s(buf);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0')
      s.pop_back();
    while (!s.empty() && s.back() == '.')
      s.pop_back();
  }
  if (s.empty() || s == "-0") return "0";
  return s;
}

std::string truncateText(FontManager& fm, std::string_view text, double size, bool bold,
                         int64_t maxWidth) {
  if (fm.needsShaping(text, size, bold))
    return elideText(fm, text, size, bold, maxWidth, kEllipsis);
  Face& face = fm.getFace(size, bold);
  auto lock = face.lock();
  return truncateIn(face, text, maxWidth);
}

std::vector<std::string> wrapTextLines(FontManager& fm, std::string_view text, double size,
                                       int64_t maxWidth, int64_t maxLines) {
  std::vector<std::string> lines;
  if (maxLines < 1) return lines;  // no room for any line
  if (fm.needsShaping(text, size, false))
    return wrapWords(fm, text, size, false, maxWidth, maxLines, kEllipsis, false);
  Face& face = fm.getFace(size, false);
  auto lock = face.lock();
  const TextRun space = measureRun(face, " ");
  // cur is always one stretch of text, [curStart, curEnd), with its measured run.
  size_t curStart = 0, curEnd = 0;
  TextRun cur;
  size_t wordStart = 0;
  while (true) {
    size_t wordEnd = text.find(' ', wordStart);
    if (wordEnd == std::string_view::npos) wordEnd = text.size();
    const TextRun word = measureRun(face, text.substr(wordStart, wordEnd - wordStart));
    const bool curEmpty = curEnd == curStart;
    const TextRun candidate = curEmpty ? word : joinRuns(face, joinRuns(face, cur, space), word);
    if (!curEmpty && runPixels(candidate) > maxWidth) {
      if (static_cast<int64_t>(lines.size()) == maxLines - 1) {
        // The last line: everything from cur to the end of the text, shortened.
        lines.push_back(truncateIn(face, text.substr(curStart), maxWidth));
        return lines;
      }
      lines.emplace_back(text.substr(curStart, curEnd - curStart));
      curStart = wordStart;
      curEnd = wordEnd;
      cur = word;
    } else {
      if (curEmpty) curStart = wordStart;
      curEnd = wordEnd;
      cur = candidate;
    }
    if (wordEnd == text.size()) break;
    wordStart = wordEnd + 1;
  }
  if (curEnd != curStart && static_cast<int64_t>(lines.size()) < maxLines) {
    lines.push_back(truncateIn(face, text.substr(curStart, curEnd - curStart), maxWidth));
  }
  return lines;
}

}  // namespace pinmark
