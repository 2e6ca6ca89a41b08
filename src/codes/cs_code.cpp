// CS share codes: the text container (prefix, dashes, base 57), the checksum and version
// byte, and packing the layouts' fields into bytes and back.
#include "codes/cs_code.h"

#include <cmath>

#include "base/checked_math.h"
#include "base/text.h"
#include "codes/base57.h"
#include "codes/code_text.h"

namespace pinmark::codes {

namespace {

// Byte 0 of either container is the checksum and byte 1 the version; the fields start at byte 2.
constexpr size_t kLegacyBytes = 18, kCurrentBytes = 32;
constexpr size_t kLegacyDigits = 25, kCurrentDigits = 44;
constexpr std::string_view kLegacyPrefix = "CSGO", kCurrentPrefix = "CS";
// Longest text looked at: a legacy code with its dashes is 34 characters.
constexpr size_t kMaxCsText = 64;

// Both first versions give 1, so the byte alone does not tell LegacyV1 from CurrentV1;
// decodeCsBytes also needs to know which container it came from.
uint8_t versionByte(CsLayout layout) {
  switch (layout) {
    case CsLayout::LegacyV3:
      return 3;
    case CsLayout::LegacyV4:
      return 4;
    case CsLayout::LegacyV1:
    case CsLayout::CurrentV1:
      break;
  }
  return 1;
}

bool isLegacy(CsLayout layout) {
  return layout != CsLayout::CurrentV1;
}

bool bitAt(std::span<const uint8_t> bytes, int bit) {
  return ((bytes[static_cast<size_t>(bit / 8)] >> (bit % 8)) & 1) != 0;
}

// Goes bit by bit, so a field may start anywhere in a byte and run on into the next one.
int64_t readField(std::span<const uint8_t> bytes, const CsField& f) {
  int64_t v = 0;
  for (int i = 0; i < f.width; ++i) {
    if (bitAt(bytes, f.bit + i)) v |= int64_t{1} << i;
  }
  // Turns the top bit into a sign: the 8-bit value 246 becomes 246 - 256 = -10, which a field in
  // tenths reads as -1.0.
  if (f.isSigned && f.width > 0 && (v >> (f.width - 1)) != 0) v -= int64_t{1} << f.width;
  return v;
}

// Sets or clears the field's own bits and leaves its neighbours alone, so fields can be written in
// any order. Bits of v above the width are dropped without notice; setCsValue clamps before
// storing for this reason.
void writeField(std::vector<uint8_t>& bytes, const CsField& f, int64_t v) {
  const auto bits = static_cast<uint64_t>(v);  // two's complement for signed fields
  for (int i = 0; i < f.width; ++i) {
    const int bit = f.bit + i;
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    uint8_t& b = bytes[static_cast<size_t>(bit / 8)];
    b = ((bits >> i) & 1) != 0 ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
  }
}

// Starts at byte 1 because byte 0 holds the result. The sum is kept modulo 256, so 300 is stored
// as 44.
uint8_t checksum(std::span<const uint8_t> bytes) {
  unsigned sum = 0;
  for (size_t i = 1; i < bytes.size(); ++i)
    sum += bytes[i];
  return static_cast<uint8_t>(sum & 0xFF);
}

// Match share codes use the legacy container with no checksum. Their first and second eight
// bytes are the match and reservation ids, little-endian 64-bit numbers of the same era, so
// their top bytes agree.
bool looksLikeMatchCode(std::span<const uint8_t> bytes) {
  // Asked only after the checksum has failed, so it picks the error message and cannot turn down a
  // valid crosshair code.
  return bytes.size() == kLegacyBytes && bytes[7] != 0 && bytes[7] == bytes[15];
}

}  // namespace

size_t csByteCount(CsLayout layout) {
  return isLegacy(layout) ? kLegacyBytes : kCurrentBytes;
}

CsCode makeCsCode(CsLayout layout) {
  CsCode code;
  code.layout = layout;
  code.raw.assign(csFields(layout).size(), 0);
  code.spare.assign(csByteCount(layout), 0);
  // No layout has a field in byte 1, so csCodeBytes passes this version through unchanged.
  code.spare[1] = versionByte(layout);
  return code;
}

Result<CsCode> decodeCsBytes(std::span<const uint8_t> bytes, bool legacy) {
  // The length comes first because the checks below index bytes 0 and 1 directly.
  if (bytes.size() != (legacy ? kLegacyBytes : kCurrentBytes)) {
    return Status::fail("a crosshair code holds " +
                        std::to_string(legacy ? kLegacyBytes : kCurrentBytes) + " bytes");
  }
  if (bytes[0] != checksum(bytes)) {
    if (legacy && looksLikeMatchCode(bytes)) {
      return Status::fail("this is a match share code, not a crosshair code");
    }
    return Status::fail("the code's checksum does not match (a symbol is wrong or missing)");
  }
  CsLayout layout;
  const uint8_t version = bytes[1];
  if (legacy && version == 1) {
    layout = CsLayout::LegacyV1;
  } else if (legacy && version == 3) {
    layout = CsLayout::LegacyV3;
  } else if (legacy && version >= 4) {
    layout = CsLayout::LegacyV4;
  } else if (!legacy && version == 1) {
    layout = CsLayout::CurrentV1;
  } else {
    return Status::fail("unknown crosshair code version " + std::to_string(version));
  }

  CsCode code;
  code.layout = layout;
  // Starts from a full copy and zeroes each field after reading it, which leaves just the bits no
  // field covers. Byte 0 is cleared as in makeCsCode, so comparing two codes does not depend on
  // the checksum.
  code.spare.assign(bytes.begin(), bytes.end());
  code.spare[0] = 0;
  for (const CsField& f : csFields(layout)) {
    code.raw.push_back(readField(bytes, f));
    writeField(code.spare, f, 0);
  }
  // Index 0 is the screen height because that entry stands first in the current layout's table.
  if (layout == CsLayout::CurrentV1 && code.raw[0] == 0) {
    return Status::fail("bad value: the code's screen height is 0");
  }
  return code;
}

Result<CsCode> decodeCsCode(std::string_view text) {
  if (text.size() > kMaxTextBytes) return Status::fail(tooLongText());
  text = trimUnicodeSpace(text);
  if (text.size() > kMaxCsText) {
    return Status::fail("the text is too long for a CS crosshair code");
  }
  bool legacy;
  std::string digits;
  const std::string_view afterCs =
      text.starts_with(kCurrentPrefix) ? text.substr(kCurrentPrefix.size()) : std::string_view();
  // Tested before the CSGO prefix, since the symbols of a current code may themselves begin with
  // "GO". Exactly 44 symbols without a dash decide for the current layout.
  if (afterCs.size() == kCurrentDigits && afterCs.find('-') == std::string_view::npos) {
    legacy = false;
    digits = afterCs;
  } else if (text.starts_with(kLegacyPrefix)) {
    legacy = true;
    // Dashes are skipped wherever they stand; only the number of symbols left over counts.
    for (char c : text.substr(kLegacyPrefix.size()))
      if (c != '-') digits += c;
    if (digits.size() != kLegacyDigits) {
      return Status::fail("a CSGO- code has 25 symbols after CSGO-, this one has " +
                          std::to_string(digits.size()));
    }
  } else if (text.starts_with(kCurrentPrefix)) {
    return Status::fail("a CS code has 44 symbols after CS, this one has " +
                        std::to_string(afterCs.size()));
  } else {
    return Status::fail("not a CS crosshair code: it must start with CSGO- or CS");
  }
  auto bytes = decodeBase57(digits, legacy ? kLegacyBytes : kCurrentBytes);
  if (!bytes) return bytes.status();
  return decodeCsBytes(*bytes, legacy);
}

std::vector<uint8_t> csCodeBytes(const CsCode& code) {
  std::vector<uint8_t> bytes = code.spare;
  // Gives a code with an empty or short spare its full length, so the field writes and byte 0 stay
  // in bounds.
  bytes.resize(csByteCount(code.layout), 0);
  const std::span<const CsField> fields = csFields(code.layout);
  for (size_t i = 0; i < fields.size() && i < code.raw.size(); ++i)
    writeField(bytes, fields[i], code.raw[i]);
  // Must follow all field writes, as the sum covers them.
  bytes[0] = checksum(bytes);
  return bytes;
}

std::string encodeCsCode(const CsCode& code) {
  const std::vector<uint8_t> bytes = csCodeBytes(code);
  if (!isLegacy(code.layout)) {
    return std::string(kCurrentPrefix) + encodeBase57(bytes, kCurrentDigits);
  }
  const std::string digits = encodeBase57(bytes, kLegacyDigits);
  std::string out(kLegacyPrefix);
  for (size_t i = 0; i < digits.size(); i += 5)
    out += "-" + digits.substr(i, 5);
  return out;
}

int csFieldIndex(CsLayout layout, std::string_view cvar) {
  const std::span<const CsField> fields = csFields(layout);
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].cvar == cvar) return static_cast<int>(i);
  return -1;
}

double csValue(const CsCode& code, std::string_view cvar) {
  const int i = csFieldIndex(code.layout, cvar);
  if (i < 0 || static_cast<size_t>(i) >= code.raw.size()) return std::nan("");
  const CsField& f = csFields(code.layout)[static_cast<size_t>(i)];
  // Clamps the value read, not the stored integer, so a raw height of 100 reads as 240 yet encodes
  // as 100 again.
  const int64_t units = clampInt(f.base + code.raw[static_cast<size_t>(i)] * f.step, f.lo, f.hi);
  return static_cast<double>(units) / static_cast<double>(f.den);
}

void setCsValue(CsCode& code, std::string_view cvar, double v) {
  const int i = csFieldIndex(code.layout, cvar);
  if (i < 0 || static_cast<size_t>(i) >= code.raw.size()) return;
  const CsField& f = csFields(code.layout)[static_cast<size_t>(i)];
  // Undoes the formula of csValue: with den 100 and base 30, 0.5 becomes 50 - 30 = 20 steps of 1.
  // With step 5 and base 0, 0.53 becomes (53 + 2) / 5 = 11, which reads back as 0.55.
  const int64_t units = clampInt(roundToInt64(v * static_cast<double>(f.den)), f.lo, f.hi) - f.base;
  // Nearest step, halves away from zero.
  int64_t raw = units >= 0 ? (units + f.step / 2) / f.step : -((-units + f.step / 2) / f.step);
  // The width limits the result as well as lo and hi: 8 bits hold -128..127 signed or 0..255
  // unsigned. A value below the base, such as 0.1 with base 30, gives -20 and is stored as 0.
  const int64_t most = f.isSigned ? (int64_t{1} << (f.width - 1)) - 1 : (int64_t{1} << f.width) - 1;
  const int64_t least = f.isSigned ? -(int64_t{1} << (f.width - 1)) : 0;
  code.raw[static_cast<size_t>(i)] = clampInt(raw, least, most);
}

}  // namespace pinmark::codes
