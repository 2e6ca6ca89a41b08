// Grapheme cluster segmentation: the extended grapheme cluster rules applied pairwise while
// walking the text, with the state the emoji and regional-indicator rules need.
#include "base/grapheme.h"

#include <algorithm>

#include "base/text.h"

namespace pinmark {

namespace {

using GB = GraphemeBreak;

// The state carried along a walk: the previous property, whether the text since the last
// Extended_Pictographic is only Extend* ZWJ, and how many regional indicators precede.
struct Walk {
  GB prev = GB::kControl;
  bool pictographicRun = false;  // Extended_Pictographic Extend* seen
  bool joinerAfterPictograph = false;
  size_t regionalCount = 0;
};

// Whether a boundary lies between the previous code point (state) and one of kind next.
bool breaksBefore(const Walk& w, GB next) {
  const GB p = w.prev;
  if (p == GB::kCR && next == GB::kLF) return false;                            // GB3
  if (p == GB::kCR || p == GB::kLF || p == GB::kControl) return true;           // GB4
  if (next == GB::kCR || next == GB::kLF || next == GB::kControl) return true;  // GB5
  if (p == GB::kL && (next == GB::kL || next == GB::kV || next == GB::kLV || next == GB::kLVT))
    return false;                                                                         // GB6
  if ((p == GB::kLV || p == GB::kV) && (next == GB::kV || next == GB::kT)) return false;  // GB7
  if ((p == GB::kLVT || p == GB::kT) && next == GB::kT) return false;                     // GB8
  if (next == GB::kExtend || next == GB::kZWJ) return false;                              // GB9
  if (next == GB::kSpacingMark) return false;                                             // GB9a
  if (p == GB::kPrepend) return false;                                                    // GB9b
  if (p == GB::kZWJ && next == GB::kExtendedPictographic && w.joinerAfterPictograph)
    return false;  // GB11
  if (p == GB::kRegionalIndicator && next == GB::kRegionalIndicator)
    return w.regionalCount % 2 == 0;  // GB12, GB13
  return true;                        // GB999
}

void advance(Walk& w, GB next) {
  w.joinerAfterPictograph = next == GB::kZWJ && w.pictographicRun;
  if (next == GB::kExtendedPictographic) {
    w.pictographicRun = true;
  } else if (next != GB::kExtend) {
    w.pictographicRun = false;
  }
  w.regionalCount = next == GB::kRegionalIndicator ? w.regionalCount + 1 : 0;
  w.prev = next;
}

// The property of the code point at byte i and its length; invalid bytes act as controls so
// that each stands alone.
GB propertyAt(std::string_view text, size_t i, size_t& len) {
  const int32_t cp = decodeUtf8(text, i, len);
  return cp < 0 ? GB::kControl : graphemeBreakOf(cp);
}

}  // namespace

GraphemeBreak graphemeBreakOf(int32_t codePoint) {
  if (codePoint < 0) return GB::kOther;
  const uint32_t cp = static_cast<uint32_t>(codePoint);
  const GraphemeRange* end = kGraphemeRanges + kGraphemeRangeCount;
  const GraphemeRange* it = std::upper_bound(
      kGraphemeRanges, end, cp, [](uint32_t v, const GraphemeRange& r) { return v < r.first; });
  if (it == kGraphemeRanges) return GB::kOther;
  --it;
  return cp <= it->last ? it->kind : GB::kOther;
}

size_t nextGraphemeBoundary(std::string_view text, size_t i) {
  if (i >= text.size()) return text.size();
  Walk w;
  size_t len = 1;
  advance(w, propertyAt(text, i, len));
  i += len;
  while (i < text.size()) {
    const GB next = propertyAt(text, i, len);
    if (breaksBefore(w, next)) return i;
    advance(w, next);
    i += len;
  }
  return text.size();
}

size_t previousGraphemeBoundary(std::string_view text, size_t i) {
  i = std::min(i, text.size());
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = nextGraphemeBoundary(text, start);
    if (end >= i) return start;
    start = end;
  }
  return start;
}

size_t countGraphemes(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i = nextGraphemeBoundary(text, i))
    ++count;
  return count;
}

size_t graphemePrefixBytes(std::string_view text, size_t maxClusters) {
  size_t i = 0;
  for (size_t n = 0; n < maxClusters && i < text.size(); ++n)
    i = nextGraphemeBoundary(text, i);
  return i;
}

bool isGraphemeBoundary(std::string_view text, size_t i) {
  if (i == 0 || i >= text.size()) return i <= text.size();
  size_t start = 0;
  while (start < i)
    start = nextGraphemeBoundary(text, start);
  return start == i;
}

}  // namespace pinmark
