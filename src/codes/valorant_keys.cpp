// The keys of each Valorant code section with their kinds, defaults and ranges.
#include <array>

#include "codes/valorant_code.h"

namespace pinmark::codes {

namespace {

constexpr double kWhite = 4294967295.0;  // FFFFFFFF
// Line lengths, thicknesses and offsets: far beyond the game's sliders, small enough that
// every conversion stays cheap.
constexpr double kMaxLine = 255;

constexpr ValorantKey Bool(std::string_view k, double def) {
  return {k, ValorantKind::Bool, def, 0, 1};
}
constexpr ValorantKey Int(std::string_view k, double def, double lo, double hi) {
  return {k, ValorantKind::Int, def, lo, hi};
}
constexpr ValorantKey Number(std::string_view k, double def, double hi) {
  return {k, ValorantKind::Number, def, 0, hi};
}
constexpr ValorantKey Colour(std::string_view k) {
  return {k, ValorantKind::Colour, kWhite, 0, kWhite};
}

constexpr std::array kGeneral = {Bool("p", 1), Bool("c", 0), Bool("s", 0)};

// Primary and ADS. "0v"/"1v" default to the length: ValorantValue handles that; the
// default here is only a placeholder.
constexpr std::array kProfile = {
    Int("c", 0, 0, 8),
    Colour("u"),
    Bool("b", 0),
    Bool("h", 1),
    Int("t", 1, 1, 6),
    Number("o", 0.5, 1),
    Bool("d", 0),
    Int("z", 2, 1, 6),
    Number("a", 1, 1),
    Bool("f", 1),
    Bool("s", 1),
    Bool("m", 0),
    Bool("0b", 1),
    Number("0t", 2, kMaxLine),
    Number("0l", 6, kMaxLine),
    Number("0v", 6, kMaxLine),
    Bool("0g", 0),
    Number("0o", 3, kMaxLine),
    Number("0a", 0.8, 1),
    Bool("0m", 0),
    Bool("0f", 1),
    Number("0s", 1, 3),
    Number("0e", 1, 3),
    Bool("1b", 1),
    Number("1t", 2, kMaxLine),
    Number("1l", 2, kMaxLine),
    Number("1v", 2, kMaxLine),
    Bool("1g", 0),
    Number("1o", 10, kMaxLine),
    Number("1a", 0.35, 1),
    Bool("1m", 1),
    Bool("1f", 1),
    Number("1s", 1, 3),
    Number("1e", 1, 3),
};

constexpr std::array kSniper = {
    Int("c", 7, 0, 8), Bool("b", 0),      Colour("t"),
    Bool("d", 1),      Number("s", 1, 6), Number("o", 0.75, 1),
};

}  // namespace

std::span<const ValorantKey> ValorantKeys(ValorantSection section) {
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

std::string_view ValorantSectionName(ValorantSection section) {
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
