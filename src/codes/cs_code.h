// CS2 / CS:GO crosshair share codes: the four layouts, their fields, and the text form
// ("CSGO-xxxxx-…" legacy codes and "CS…" current codes).
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace pinmark::codes {

enum class CsLayout { LegacyV1, LegacyV3, LegacyV4, CurrentV1 };

// "cs-legacy-v1", "cs-legacy-v3", "cs-legacy-v4", "cs-v1".
std::string_view csFormatName(CsLayout layout);

// One stored field. Its game value is (base + raw × step) / den clamped to lo..hi (lo, hi in
// the same 1/den units), which is how the game reads it.
struct CsField {
  std::string_view cvar;
  int bit = 0;    // first bit in the byte array: byte × 8 + bit (0 = least significant)
  int width = 0;  // bits, read least significant first (little-endian across bytes)
  bool isSigned = false;
  int64_t den = 1, base = 0, step = 1;
  int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
};

// The fields of a layout in the order decoders list them.
std::span<const CsField> csFields(CsLayout layout);

// A decoded code: one stored integer per field of its layout, plus the bits no field covers
// (the version byte and unused bits) so that encoding gives back the same code.
struct CsCode {
  CsLayout layout = CsLayout::CurrentV1;
  std::vector<int64_t> raw;
  std::vector<uint8_t> spare;  // byte count of the layout; byte 0 (the checksum) unused

  bool operator==(const CsCode&) const = default;
};

// 18 bytes for legacy layouts, 32 for the current one.
size_t csByteCount(CsLayout layout);

// A code of the layout with every field 0 and the layout's version byte.
CsCode makeCsCode(CsLayout layout);

// Reads a code from its text (surrounding white space allowed). Refuses, with the reason in
// words, anything that is not exactly one of the four layouts.
Result<CsCode> decodeCsCode(std::string_view text);

// Reads the bytes of a container (checksum, version, layout).
Result<CsCode> decodeCsBytes(std::span<const uint8_t> bytes, bool legacy);

// The code's bytes with the checksum in byte 0, and its text.
std::vector<uint8_t> csCodeBytes(const CsCode& code);
std::string encodeCsCode(const CsCode& code);

// The index of cvar in the code's layout, or -1 when the layout has no such field.
int csFieldIndex(CsLayout layout, std::string_view cvar);
// The game value of a field the layout has; NaN when it has none.
double csValue(const CsCode& code, std::string_view cvar);
// Stores the nearest storable raw value for the game value v (clamped to what the field
// holds); does nothing when the layout has no such field.
void setCsValue(CsCode& code, std::string_view cvar, double v);

}  // namespace pinmark::codes
