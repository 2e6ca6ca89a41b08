// Caret, selection, eliding and wrapping on the clusters of laid-out lines.
#include "ui/text_layout.h"

#include <fribidi.h>

#include <algorithm>

#include "base/checked_math.h"
#include "base/grapheme.h"
#include "base/text.h"

namespace pinmark {

namespace {

// Adding half a pixel before the flooring shift rounds to the nearest pixel, halves going up: 96
// gives 128 >> 6 = 2, 95 gives 1.
int64_t pixels(int64_t v) {
  return (v + 32) >> 6;
}

// Width in whole pixels (rounded up) of text.
int64_t widthOf(FontManager& fm, std::string_view text, double size, bool bold) {
  return fm.measureStyled(text, size, bold).w;
}

// The byte offsets after each cluster's end, with the summed widths of the clusters before them
// in 1/64 pixel (logical order), for choosing where to cut.
struct Prefix {
  size_t end = 0;
  int64_t width = 0;
};
std::vector<Prefix> prefixWidths(FontManager& fm, std::string_view text, double size, bool bold) {
  std::vector<Prefix> out;
  // The ends and sums are copied out inside the callback, so the result does not depend on the
  // line after withLine returns.
  fm.withLine(text, size, bold, [&out](const ShapedLine& line) {
    int64_t sum = 0;
    out.reserve(line.clusters.size());
    for (const ShapedCluster& c : line.clusters) {
      // Widths are summed rather than read from right edges, because in text of mixed direction a
      // cluster's x does not grow with its byte offset.
      sum += c.right - c.left;
      out.push_back(Prefix{c.end, sum});
    }
  });
  return out;
}

}  // namespace

TextDirection paragraphDirection(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const int32_t cp = decodeUtf8(text, i, len);
    i += len;
    if (cp < 0) continue;
    const FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(cp));
    if (FRIBIDI_IS_LETTER(type) && FRIBIDI_IS_STRONG(type)) {
      return FRIBIDI_IS_RTL(type) ? TextDirection::RightToLeft : TextDirection::LeftToRight;
    }
  }
  return TextDirection::Auto;
}

int64_t caretX(FontManager& fm, std::string_view text, double size, bool bold, size_t offset,
               TextDirection direction) {
  int64_t x = 0;
  fm.withLine(
      text, size, bold,
      [&](const ShapedLine& line) {
        if (line.clusters.empty()) return;
        for (const ShapedCluster& c : line.clusters) {
          if (offset < c.end) {
            x = c.rtl ? c.right : c.left;
            return;
          }
        }
        const ShapedCluster& last = line.clusters.back();
        x = last.rtl ? last.left : last.right;
      },
      direction);
  return pixels(x);
}

size_t caretAtX(FontManager& fm, std::string_view text, double size, bool bold, int64_t x,
                TextDirection direction) {
  size_t best = 0;
  fm.withLine(
      text, size, bold,
      [&](const ShapedLine& line) {
        if (line.clusters.empty()) return;
        const int64_t at = saturatingMul(x, 64);
        int64_t bestDistance = INT64_MAX;
        // Each cluster offers its two edges; the nearest edge wins.
        for (const ShapedCluster& c : line.clusters) {
          const int64_t startEdge = c.rtl ? c.right : c.left, endEdge = c.rtl ? c.left : c.right;
          const int64_t ds = at > startEdge ? at - startEdge : startEdge - at;
          const int64_t de = at > endEdge ? at - endEdge : endEdge - at;
          if (ds < bestDistance) {
            bestDistance = ds;
            best = c.begin;
          }
          if (de < bestDistance) {
            bestDistance = de;
            best = c.end;
          }
        }
      },
      direction);
  return best;
}

size_t nextCaret(std::string_view text, size_t offset) {
  return nextGraphemeBoundary(text, offset);
}

size_t previousCaret(std::string_view text, size_t offset) {
  return previousGraphemeBoundary(text, offset);
}

std::vector<PixelSpan> selectionSpans(FontManager& fm, std::string_view text, double size,
                                      bool bold, size_t from, size_t to, TextDirection direction) {
  std::vector<PixelSpan> spans;
  if (from > to) std::swap(from, to);
  fm.withLine(
      text, size, bold,
      [&](const ShapedLine& line) {
        for (const ShapedCluster& c : line.clusters) {
          if (c.end > from && c.begin < to && c.right > c.left)
            spans.push_back(PixelSpan{pixels(c.left), pixels(c.right)});
        }
      },
      direction);
  std::sort(spans.begin(), spans.end(),
            [](const PixelSpan& a, const PixelSpan& b) { return a.left < b.left; });
  std::vector<PixelSpan> merged;
  for (const PixelSpan& s : spans) {
    if (!merged.empty() && s.left <= merged.back().right) {
      merged.back().right = std::max(merged.back().right, s.right);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

std::string elideText(FontManager& fm, std::string_view text, double size, bool bold,
                      int64_t maxWidth, std::string_view ellipsis) {
  if (widthOf(fm, text, size, bold) <= maxWidth) return std::string(text);
  const int64_t room =
      saturatingMul(saturatingSub(maxWidth, widthOf(fm, ellipsis, size, bold)), 64);
  const std::vector<Prefix> prefixes = prefixWidths(fm, text, size, bold);
  // A first guess from the clusters' widths, then corrected by laying out the candidates
  // (joining and kerning at the cut may differ): prefixes of 1 .. count-1 clusters.
  size_t k = 0;
  while (k + 1 < prefixes.size() && prefixes[k].width <= room)
    ++k;
  std::string out;
  auto fits = [&](size_t clusters) {
    out.assign(text.substr(0, prefixes[clusters - 1].end));
    out += ellipsis;
    return widthOf(fm, out, size, bold) <= maxWidth;
  };
  while (k + 1 < prefixes.size() && fits(k + 1))
    ++k;
  for (; k > 0; --k)
    if (fits(k)) return out;
  return std::string(ellipsis);
}

std::vector<std::string> wrapWords(FontManager& fm, std::string_view text, double size, bool bold,
                                   int64_t maxWidth, int64_t maxLines, std::string_view ellipsis,
                                   bool breakLongWords) {
  std::vector<std::string> lines;
  if (maxLines < 1) return lines;
  auto width = [&](size_t from, size_t to) {
    return widthOf(fm, text.substr(from, to - from), size, bold);
  };
  size_t curStart = 0, curEnd = 0, wordStart = 0;
  // A current line that is one word too wide for a line gives its longest fitting head of
  // whole clusters (at least one) to a line of its own while lines remain.
  auto breakLong = [&] {
    while (breakLongWords && curEnd > curStart && width(curStart, curEnd) > maxWidth &&
           static_cast<int64_t>(lines.size()) < maxLines - 1) {
      size_t head = nextGraphemeBoundary(text, curStart);
      for (size_t next = nextGraphemeBoundary(text, head);
           head < curEnd && next <= curEnd && width(curStart, next) <= maxWidth;
           next = nextGraphemeBoundary(text, next)) {
        head = next;
        if (next == curEnd) break;
      }
      if (head >= curEnd) break;
      lines.emplace_back(text.substr(curStart, head - curStart));
      curStart = head;
    }
  };
  while (true) {
    size_t wordEnd = text.find(' ', wordStart);
    if (wordEnd == std::string_view::npos) wordEnd = text.size();
    const bool curEmpty = curEnd == curStart;
    if (!curEmpty && width(curStart, wordEnd) > maxWidth) {
      if (static_cast<int64_t>(lines.size()) == maxLines - 1) {
        lines.push_back(elideText(fm, text.substr(curStart), size, bold, maxWidth, ellipsis));
        return lines;
      }
      lines.emplace_back(text.substr(curStart, curEnd - curStart));
      curStart = wordStart;
    } else if (curEmpty) {
      curStart = wordStart;
    }
    curEnd = wordEnd;
    breakLong();
    if (wordEnd == text.size()) break;
    wordStart = wordEnd + 1;
  }
  if (curEnd != curStart && static_cast<int64_t>(lines.size()) < maxLines) {
    lines.push_back(
        elideText(fm, text.substr(curStart, curEnd - curStart), size, bold, maxWidth, ellipsis));
  }
  return lines;
}

std::vector<std::string> wrapText(FontManager& fm, std::string_view text, double size, bool bold,
                                  int64_t maxWidth, int64_t maxLines, std::string_view ellipsis) {
  return wrapWords(fm, text, size, bold, maxWidth, maxLines, ellipsis, true);
}

std::vector<LineRange> wrapLineRanges(FontManager& fm, std::string_view text, double size,
                                      bool bold, int64_t maxWidth) {
  std::vector<LineRange> lines;
  auto width = [&](size_t from, size_t to) {
    return widthOf(fm, text.substr(from, to - from), size, bold);
  };
  size_t lineStart = 0, lineEnd = 0, wordStart = 0;
  bool lineHasWord = false;
  while (true) {
    size_t wordEnd = text.find(' ', wordStart);
    if (wordEnd == std::string_view::npos) wordEnd = text.size();
    if (lineHasWord && width(lineStart, wordEnd) > maxWidth) {
      lines.push_back(LineRange{lineStart, lineEnd});
      lineStart = wordStart;
    }
    lineEnd = wordEnd;
    lineHasWord = true;
    // A line that is one word too wide gives its longest head of whole clusters (at least one)
    // to a line of its own.
    while (width(lineStart, lineEnd) > maxWidth) {
      size_t head = nextGraphemeBoundary(text, lineStart);
      while (head < lineEnd) {
        const size_t next = nextGraphemeBoundary(text, head);
        if (next > lineEnd || width(lineStart, next) > maxWidth) break;
        head = next;
      }
      if (head >= lineEnd) break;
      lines.push_back(LineRange{lineStart, head});
      lineStart = head;
    }
    if (wordEnd == text.size()) break;
    wordStart = wordEnd + 1;
  }
  lines.push_back(LineRange{lineStart, lineEnd});
  return lines;
}

}  // namespace pinmark
