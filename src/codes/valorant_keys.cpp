// The keys of each Valorant code section with their kinds, defaults and ranges.
#include <array>

#include "codes/valorant_code.h"

namespace pinmark::codes {

namespace {

constexpr double kWhite = 4294967295.0;  // FFFFFFFF
// Line lengths, thicknesses and offsets: far beyond the game's sliders, small enough that
// every conversion stays cheap.
constexpr double kMaxLine = 255;

constexpr ValorantKey flag(std::string_view k, double def) {
  return {k, ValorantKind::Bool, def, 0, 1};
}
constexpr ValorantKey integer(std::string_view k, double def, double lo, double hi) {
  return {k, ValorantKind::Int, def, lo, hi};
}
constexpr ValorantKey number(std::string_view k, double def, double hi) {
  return {k, ValorantKind::Number, def, 0, hi};
}
constexpr ValorantKey colour(std::string_view k) {
  return {k, ValorantKind::Colour, kWhite, 0, kWhite};
}

constexpr std::array kGeneral = {flag("p", 1), flag("c", 0), flag("s", 0)};

// Primary and ADS. "0v"/"1v" default to the length: valorantValue handles that; the
// default here is only a placeholder.
constexpr std::array kProfile = {
    integer("c", 0, 0, 8),
    colour("u"),
    flag("b", 0),
    flag("h", 1),
    integer("t", 1, 1, 6),
    number("o", 0.5, 1),
    flag("d", 0),
    integer("z", 2, 1, 6),
    number("a", 1, 1),
    flag("f", 1),
    flag("s", 1),
    flag("m", 0),
    flag("0b", 1),
    number("0t", 2, kMaxLine),
    number("0l", 6, kMaxLine),
    number("0v", 6, kMaxLine),
    flag("0g", 0),
    number("0o", 3, kMaxLine),
    number("0a", 0.8, 1),
    flag("0m", 0),
    flag("0f", 1),
    number("0s", 1, 3),
    number("0e", 1, 3),
    flag("1b", 1),
    number("1t", 2, kMaxLine),
    number("1l", 2, kMaxLine),
    number("1v", 2, kMaxLine),
    flag("1g", 0),
    number("1o", 10, kMaxLine),
    number("1a", 0.35, 1),
    flag("1m", 1),
    flag("1f", 1),
    number("1s", 1, 3),
    number("1e", 1, 3),
};

constexpr std::array kSniper = {
    integer("c", 7, 0, 8), flag("b", 0),      colour("t"),
    flag("d", 1),          number("s", 1, 6), number("o", 0.75, 1),
};

}  // namespace

std::span<const ValorantKey> valorantKeys(ValorantSection section) {
  switch (section) {
    case ValorantSection::General:
      return kGeneral;
    case ValorantSection::Primary:
    case ValorantSection::Ads:
      return kProfile;
    case ValorantSection::Sniper:
      break;
  }
  return kSniper;
}

std::string_view valorantSectionName(ValorantSection section) {
  switch (section) {
    case ValorantSection::General:
      return "general";
    case ValorantSection::Primary:
      return "P";
    case ValorantSection::Ads:
      return "A";
    case ValorantSection::Sniper:
      break;
  }
  return "S";
}

}  // namespace pinmark::codes
