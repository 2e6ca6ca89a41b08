// Valorant profile codes: reading the ;-separated tokens into sections, writing the shortest
// code back, and the values and colours a code stands for.
#include "codes/valorant_code.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "base/json_text.h"
#include "base/text.h"
#include "codes/code_text.h"

namespace pinmark::codes {

namespace {

// Longest value token read as a number or colour.
constexpr size_t kMaxValueText = 32;

// The result points into the static key tables, so it stays valid for the whole run. Null means
// that the section has no such key.
const ValorantKey* findKey(ValorantSection section, std::string_view key) {
  for (const ValorantKey& k : valorantKeys(section))
    if (k.key == key) return &k;
  return nullptr;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits with at most one decimal point ("2", "0.5", ".5").
bool parseDecimal(std::string_view s, double& out) {
  // The scan accepts digits and points only, which keeps out forms that from_chars would take,
  // such as "-1", "1e5" or "inf". A lone "." fails because it has no digit.
  if (s.empty() || s.size() > kMaxValueText) return false;
  int points = 0, digits = 0;
  for (char c : s) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  if (points > 1 || digits == 0) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole token must be consumed and the result finite; a partly read token counts as a
  // failure.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::string shown(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, kMaxValueText)) {
    const auto u = static_cast<unsigned char>(c);
    out += u >= 0x20 && u < 0x7F ? c : '?';
  }
  if (s.size() > kMaxValueText) out += "...";
  return out;
}

std::string numberText(double v) {
  std::string out;
  if (!appendJsonReal(out, v)) out = "0";
  return out;
}

// Turns a token into the double that is stored for its key. Colours are packed into 32 bits first,
// which a double holds exactly, so one map type serves every kind of value.
Result<double> parseValue(const ValorantKey& k, ValorantSection section, std::string_view text) {
  const std::string where = "\"" + std::string(k.key) + "\" in section " +
                            std::string(valorantSectionName(section)) + ": \"" + shown(text) + "\"";
  double v = 0;
  if (k.kind == ValorantKind::Colour) {
    if (text.size() != 8) return Status::fail("bad value for " + where + " (want RRGGBBAA)");
    uint32_t rgba = 0;
    for (char c : text) {
      const int d = hexValue(c);
      if (d < 0) return Status::fail("bad value for " + where + " (want RRGGBBAA)");
      // Each digit shifts the earlier ones up by four bits, and the exact length of 8 fills the 32
      // bits without overflow: "FF0000FF" gives 0xFF0000FF, with red in the top byte and alpha in
      // the lowest.
      rgba = (rgba << 4) | static_cast<uint32_t>(d);
    }
    return static_cast<double>(rgba);
  }
  if (!parseDecimal(text, v)) return Status::fail("bad value for " + where + " (not a number)");
  // Every kind but Number must be whole, judged by value and not by spelling: "2.0" passes for an
  // Int key, "2.5" does not. A Bool is a whole number in 0..1, so "2" fails on the range.
  if ((k.kind != ValorantKind::Number && v != std::floor(v)) || v < k.lo || v > k.hi) {
    std::string range =
        numberText(k.lo) + (k.kind == ValorantKind::Number ? " to " : "..") + numberText(k.hi);
    return Status::fail("bad value for " + where + " (want " +
                        (k.kind == ValorantKind::Number ? "a number from " : "a whole number ") +
                        range + ")");
  }
  return v;
}

// The views point into text, which must outlive them. There is at least one token even for empty
// text, so the decoder can read tokens[0] without a check.
std::vector<std::string_view> splitTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(';', start);
    tokens.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // One trailing ';' is harmless.
  if (tokens.size() > 1 && tokens.back().empty()) tokens.pop_back();
  return tokens;
}

// Markers are case-sensitive, and out is left unset when the token is not a marker, so callers
// must test the result first.
bool sectionMarker(std::string_view token, ValorantSection& out) {
  if (token == "P") {
    out = ValorantSection::Primary;
  } else if (token == "A") {
    out = ValorantSection::Ads;
  } else if (token == "S") {
    out = ValorantSection::Sniper;
  } else {
    return false;
  }
  return true;
}

void appendValue(std::string& out, const ValorantKey& k, double v) {
  if (k.kind == ValorantKind::Colour) {
    out += valorantColourText(v);
  } else {
    out += numberText(v);
  }
}

}  // namespace

// Walks the tokens as key and value pairs, with section markers standing alone between them. The
// current section decides which key table applies, so the same key can have another range or
// meaning after the next marker.
Result<ValorantCode> decodeValorantCode(std::string_view text) {
  if (text.size() > kMaxTextBytes) return Status::fail(tooLongText());
  text = trimUnicodeSpace(text);
  const std::vector<std::string_view> tokens = splitTokens(text);
  if (tokens[0] != "0") {
    // A numeric first token is reported as another version, anything else as not being a code. The
    // comparison is by text, so "00" also counts as an unknown version.
    double version = 0;
    if (!parseDecimal(tokens[0], version)) {
      return Status::fail("not a Valorant crosshair code: it must start with 0;");
    }
    return Status::fail("unknown Valorant code version " + shown(tokens[0]));
  }
  ValorantCode code;
  ValorantSection section = ValorantSection::General;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::string_view key = tokens[i];
    ValorantSection next;
    // Markers are looked for only where a key may stand. A "P" in the place of a value is read as
    // that value and opens no section.
    if (sectionMarker(key, next)) {
      if (code.present[static_cast<size_t>(next)]) {
        return Status::fail("section " + std::string(key) + " appears twice");
      }
      code.present[static_cast<size_t>(next)] = true;
      section = next;
      continue;
    }
    if (key.empty())
      return Status::fail("bad value: an empty key at place " + std::to_string(i + 1));
    if (i + 1 == tokens.size()) {
      return Status::fail("bad value: the key \"" + shown(key) + "\" has no value");
    }
    // Moves past the value here, and the loop's own step then reaches the next key. In "0;P;c;5"
    // the key is at index 2 and the value at 3.
    const std::string_view value = tokens[++i];
    const ValorantKey* k = findKey(section, key);
    // The value has already been consumed, so skipping an unknown key keeps the pairs aligned; its
    // value is not checked.
    if (!k) continue;  // keys of newer game versions
    auto v = parseValue(*k, section, value);
    if (!v) return v.status();
    // A key repeated within a section overwrites the earlier value, so the last one wins.
    code[section].insert_or_assign(std::string(key), *v);
  }
  return code;
}

// Sections and keys are written in table order, whatever order they were read in. A section with
// only default values loses its marker too, even if present is set for it, so a code of pure
// defaults is just "0".
std::string encodeValorantCode(const ValorantCode& code) {
  std::string out = "0";
  for (ValorantSection section : kValorantSections) {
    std::string pairs;
    for (const ValorantKey& k : valorantKeys(section)) {
      const double v = valorantValue(code, section, k.key);
      // Lengths of the vertical lines are written only where they differ from the length.
      const double def = (k.key == "0v" || k.key == "1v")
                             ? valorantValue(code, section, k.key == "0v" ? "0l" : "1l")
                             : k.def;
      if (v == def) continue;
      pairs += ";" + std::string(k.key) + ";";
      appendValue(pairs, k, v);
    }
    if (pairs.empty()) continue;
    if (section != ValorantSection::General) out += ";" + std::string(valorantSectionName(section));
    out += pairs;
  }
  return out;
}

// For "0v" with no stored value the lookup runs once more for "0l", which gives the stored length
// or its default. With "0l" at 4 and no "0v", both give 4. The recursion ends there, since a
// length key has no such fallback.
double valorantValue(const ValorantCode& code, ValorantSection section, std::string_view key) {
  const auto& values = code[section];
  if (const auto it = values.find(key); it != values.end()) return it->second;
  if (section != ValorantSection::General && section != ValorantSection::Sniper &&
      (key == "0v" || key == "1v")) {
    return valorantValue(code, section, key == "0v" ? "0l" : "1l");
  }
  const ValorantKey* k = findKey(section, key);
  return k ? k->def : std::nan("");
}

Color valorantColor(const ValorantCode& code, ValorantSection section) {
  const bool sniper = section == ValorantSection::Sniper;
  const double index = valorantValue(code, section, "c");
  if (valorantValue(code, section, "b") == 1 || index == 8) {
    // The custom colour has a different key in the sniper section, "t" instead of "u"; in a
    // profile "t" is the outline thickness.
    const double stored = valorantValue(code, section, sniper ? "t" : "u");
    // The range is tested before the cast because converting a double that does not fit is
    // undefined. NaN fails both comparisons and gives 0, a fully transparent black.
    const uint32_t rgba = stored >= 0 && stored <= 4294967295.0 ? static_cast<uint32_t>(stored) : 0;
    return Color{static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                 static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
  }
  // An index outside the table, or NaN, falls back to the first entry, white.
  return index >= 0 && index < 8 ? kValorantIndexColours[static_cast<size_t>(index)]
                                 : kValorantIndexColours[0];
}

std::string valorantColourText(double rgba) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto v = rgba >= 0 && rgba <= 4294967295.0 ? static_cast<uint32_t>(rgba) : 0u;
  std::string out(8, '0');
  // Takes the highest four bits first, with shifts from 28 down to 0. Leading zeros are kept, as
  // the decoder wants exactly eight digits: 255 gives "000000FF".
  for (int i = 0; i < 8; ++i)
    out[static_cast<size_t>(i)] = kHex[(v >> (28 - 4 * i)) & 15];
  return out;
}

}  // namespace pinmark::codes
