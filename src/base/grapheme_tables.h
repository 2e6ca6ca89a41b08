// The grapheme cluster break property table (generated into grapheme_tables.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pinmark {

enum class GraphemeBreak : uint8_t {
  kOther,
  kCR,
  kLF,
  kControl,
  kExtend,
  kZWJ,
  kRegionalIndicator,
  kPrepend,
  kSpacingMark,
  kL,
  kV,
  kT,
  kLV,
  kLVT,
  kExtendedPictographic,
};

struct GraphemeRange {
  uint32_t first, last;
  GraphemeBreak kind;
};

// Sorted, non-overlapping; code points in no range are kOther.
extern const GraphemeRange kGraphemeRanges[];
extern const size_t kGraphemeRangeCount;

}  // namespace pinmark
