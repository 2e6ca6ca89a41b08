// Valorant crosshair profile codes ("0;P;c;1;…"): the grammar, the keys of each section with
// their defaults, and the colour table.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "base/color.h"
#include "base/result.h"

namespace pinmark::codes {

// Keys before the first marker are general; "P", "A" and "S" open the primary, ADS and sniper
// sections.
enum class ValorantSection { General, Primary, Ads, Sniper };
inline constexpr std::array<ValorantSection, 4> kValorantSections = {
    ValorantSection::General, ValorantSection::Primary, ValorantSection::Ads,
    ValorantSection::Sniper};
// The profile Pinmark reads and writes.
inline constexpr ValorantSection kValorantPrimary = ValorantSection::Primary;

// "general", "P", "A", "S".
std::string_view valorantSectionName(ValorantSection section);

enum class ValorantKind { Bool, Int, Number, Colour };

// One key of a section: its kind, default and accepted range (colours: 0..0xFFFFFFFF as
// RRGGBBAA).
struct ValorantKey {
  std::string_view key;
  ValorantKind kind = ValorantKind::Number;
  double def = 0;
  double lo = 0, hi = 1;
};

std::span<const ValorantKey> valorantKeys(ValorantSection section);

// The colours of the colour index 0..7 (8 means the custom colour).
inline constexpr std::array<Color, 8> kValorantIndexColours = {{{255, 255, 255, 255},
                                                                {0, 255, 0, 255},
                                                                {127, 255, 0, 255},
                                                                {223, 255, 0, 255},
                                                                {255, 255, 0, 255},
                                                                {0, 255, 255, 255},
                                                                {255, 0, 255, 255},
                                                                {255, 0, 0, 255}}};

// The values a code sets, by section; unknown keys are not kept.
struct ValorantCode {
  std::array<std::map<std::string, double, std::less<>>, 4> values;
  std::array<bool, 4> present{true, false, false, false};  // sections written in the code

  std::map<std::string, double, std::less<>>& operator[](ValorantSection s) {
    return values[static_cast<size_t>(s)];
  }
  const std::map<std::string, double, std::less<>>& operator[](ValorantSection s) const {
    return values[static_cast<size_t>(s)];
  }
  bool operator==(const ValorantCode&) const = default;
};

// Reads a profile code (surrounding white space allowed). Refuses a wrong format version, a
// repeated section, a key without a value and a value of the wrong kind or range.
Result<ValorantCode> decodeValorantCode(std::string_view text);

// The shortest code for the values: only those that differ from the defaults.
std::string encodeValorantCode(const ValorantCode& code);

// The value of key in section: the one the code sets, else the default ("0v" and "1v"
// default to the line length). NaN for a key the section does not have.
double valorantValue(const ValorantCode& code, ValorantSection section, std::string_view key);

// The colour a section draws with: the custom colour when it is switched on (or the colour
// index is 8), else the index colour.
Color valorantColor(const ValorantCode& code, ValorantSection section);

// "RRGGBBAA" for a stored colour value.
std::string valorantColourText(double rgba);

}  // namespace pinmark::codes
