// The field tables of the four CS code layouts: where each cvar is stored and how the stored
// integer becomes the game's value.
#include <array>

#include "codes/cs_code.h"

namespace pinmark::codes {

namespace {

// Everything else keeps its default: the game value is the stored integer, and the width is the
// real limit, since lo and hi default to the 32-bit range.
constexpr CsField integer(std::string_view cvar, int bit, int width) {
  return CsField{cvar, bit, width};
}
// A stored integer with a cap (the game clamps larger values).
constexpr CsField capped(std::string_view cvar, int bit, int width, int64_t hi) {
  // The cap applies when reading and when storing. Four bits hold up to 15, but with hi 7 a stored
  // 12 reads as 7, while the stored 12 itself is kept for encoding.
  CsField f{cvar, bit, width};
  f.hi = hi;
  return f;
}
// Reads as exactly 0 or 1, which is what lets the import compare a switch with 1.
constexpr CsField flag(std::string_view cvar, int bit) {
  return CsField{cvar, bit, 1};
}
// value = (base + raw × step) / den, optionally capped at hi (in 1/den units).
constexpr CsField scaled(std::string_view cvar, int bit, int width, bool isSigned, int64_t den,
                         int64_t base = 0, int64_t step = 1,
                         int64_t hi = std::numeric_limits<int32_t>::max()) {
  // base, step and hi all count in 1/den units, so with den 100 a hi of 200 means 2.0. For
  // example, den 100, base 10 and raw 90 give 100 / 100 = 1.0.
  CsField f{cvar, bit, width, isSigned, den, base, step};
  f.hi = hi;
  return f;
}

// Legacy v1: cvars in tenths, scaled with the screen at play time.
constexpr std::array kLegacyV1 = {
    scaled("cl_crosshairgap", 16, 8, true, 10),
    scaled("cl_crosshair_outlinethickness", 24, 8, false, 2),
    integer("cl_crosshaircolor_r", 32, 8),
    integer("cl_crosshaircolor_g", 40, 8),
    integer("cl_crosshaircolor_b", 48, 8),
    integer("cl_crosshairalpha", 56, 8),
    integer("cl_crosshair_dynamic_splitdist", 64, 3),
    flag("cl_crosshair_recoil", 71),
    scaled("cl_fixedcrosshairgap", 72, 8, true, 10),
    integer("cl_crosshaircolor", 80, 3),
    flag("cl_crosshair_drawoutline", 83),
    scaled("cl_crosshair_dynamic_splitalpha_innermod", 84, 4, false, 10),
    scaled("cl_crosshair_dynamic_splitalpha_outermod", 88, 4, false, 10),
    scaled("cl_crosshair_dynamic_maxdist_splitratio", 92, 4, false, 10),
    scaled("cl_crosshairthickness", 96, 8, false, 10),
    integer("cl_crosshairstyle", 105, 3),
    flag("cl_crosshairdot", 108),
    flag("cl_crosshairgap_useweaponvalue", 109),
    flag("cl_crosshairusealpha", 110),
    flag("cl_crosshair_t", 111),
    scaled("cl_crosshairsize", 112, 8, false, 10),
};

// Legacy v3 and v4: pixel cvars authored at a screen height. v3 has an outline switch in
// byte 2; v4 an outline mode in the bit field.
constexpr std::array kLegacyV3 = {
    capped("cl_crosshairstyle", 16, 4, 7),
    flag("cl_crosshair_recoil", 20),
    flag("cl_crosshair_drawoutline", 21),
    flag("cl_crosshairdot", 22),
    flag("cl_crosshair_t", 23),
    integer("cl_crosshaircolor_r", 24, 8),
    integer("cl_crosshaircolor_g", 32, 8),
    integer("cl_crosshaircolor_b", 40, 8),
    integer("cl_crosshaircolor_a", 48, 8),
    integer("cl_crosshair_gap", 56, 8),
    integer("cl_crosshair_length", 64, 8),
    integer("cl_crosshair_dynamic_spread_limit", 72, 8),
    integer("cl_crosshair_dynamic_splitdist", 80, 7),
    scaled("cl_crosshair_dynamic_splitalpha_innermod", 87, 5, false, 100, 0, 5),
    scaled("cl_crosshair_dynamic_splitalpha_outermod", 92, 4, false, 100, 30, 5),
    scaled("cl_crosshair_dynamic_maxdist_splitratio", 96, 7, false, 100),
    integer("cl_crosshair_thickness", 103, 5),
    integer("cl_crosshair_screen_height", 112, 16),
};

// Differs from v3 in two places: the style cap is 8, and the outline moves from bit 21 to the two
// bits at 108, with modes 0 to 2. Bit 21 then belongs to no field and is carried in spare. Fields
// need not line up with bytes: the inner split alpha starts at the top bit of byte 10 and
// continues in byte 11.
constexpr std::array kLegacyV4 = {
    capped("cl_crosshairstyle", 16, 4, 8),
    flag("cl_crosshair_recoil", 20),
    flag("cl_crosshairdot", 22),
    flag("cl_crosshair_t", 23),
    integer("cl_crosshaircolor_r", 24, 8),
    integer("cl_crosshaircolor_g", 32, 8),
    integer("cl_crosshaircolor_b", 40, 8),
    integer("cl_crosshaircolor_a", 48, 8),
    integer("cl_crosshair_gap", 56, 8),
    integer("cl_crosshair_length", 64, 8),
    integer("cl_crosshair_dynamic_spread_limit", 72, 8),
    integer("cl_crosshair_dynamic_splitdist", 80, 7),
    scaled("cl_crosshair_dynamic_splitalpha_innermod", 87, 5, false, 100, 0, 5),
    scaled("cl_crosshair_dynamic_splitalpha_outermod", 92, 4, false, 100, 30, 5),
    scaled("cl_crosshair_dynamic_maxdist_splitratio", 96, 7, false, 100),
    integer("cl_crosshair_thickness", 103, 5),
    capped("cl_crosshair_drawoutline", 108, 2, 2),
    integer("cl_crosshair_screen_height", 112, 16),
};

// Current v1 (the "CS…" code): pixel cvars, a coloured outline, the scope settings.
constexpr CsField currentGap() {
  // scaled only takes an upper limit, so both ends are set here. The 16 signed bits could hold
  // about ±32767; a stored 5000 reads as 3840 and -5000 as -3840.
  CsField f = scaled("cl_crosshair_gap", 112, 16, true, 1);
  f.lo = -3840;
  f.hi = 3840;
  return f;
}
constexpr CsField currentScreenHeight() {
  CsField f = integer("cl_crosshair_screen_height", 16, 16);
  // A stored height from 1 to 239 reads as 240, the same floor csCross puts under its divisor. A
  // stored 0 does not get this far from a pasted code, because decodeCsBytes refuses it.
  f.lo = 240;
  return f;
}

// The screen height must stay first, because decodeCsBytes checks it as raw[0]. Bits 173 to 175
// and everything from bit 184 on have no field, so they survive only through spare. The outer
// split alpha starts from base 30: raw 5 reads as 0.35 and raw 70 as 1.0, while larger values are
// capped at 1.0.
constexpr std::array kCurrentV1 = {
    currentScreenHeight(),
    capped("cl_crosshairstyle", 32, 5, 9),
    flag("cl_crosshair_recoil", 37),
    flag("cl_crosshairdot", 38),
    flag("cl_crosshair_t", 39),
    integer("cl_crosshaircolor_r", 40, 8),
    integer("cl_crosshaircolor_g", 48, 8),
    integer("cl_crosshaircolor_b", 56, 8),
    integer("cl_crosshaircolor_a", 64, 8),
    integer("cl_crosshairoutline_r", 72, 8),
    integer("cl_crosshairoutline_g", 80, 8),
    integer("cl_crosshairoutline_b", 88, 8),
    integer("cl_crosshairoutline_a", 96, 8),
    capped("cl_crosshair_thickness", 104, 6, 32),
    capped("cl_crosshair_drawoutline", 110, 2, 2),
    currentGap(),
    integer("cl_crosshair_length", 128, 8),
    integer("cl_crosshair_dynamic_spread_limit", 136, 8),
    integer("cl_crosshair_dynamic_splitdist", 144, 7),
    scaled("cl_crosshair_dynamic_splitalpha_innermod", 151, 7, false, 100, 0, 1, 100),
    scaled("cl_crosshair_dynamic_splitalpha_outermod", 158, 7, false, 100, 30, 1, 100),
    scaled("cl_crosshair_dynamic_maxdist_splitratio", 165, 7, false, 100, 0, 1, 100),
    flag("cl_ironsight_usecrosshaircolor", 172),
    scaled("cl_ironsight_dot_scale", 176, 8, false, 100, 10, 1, 200),
};

}  // namespace

// The position of an entry in its table is also its index in CsCode::raw and its place in the
// console commands, so reordering a table changes both. The spans point at constant arrays that
// live as long as the program, so callers may keep them.
std::span<const CsField> csFields(CsLayout layout) {
  switch (layout) {
    case CsLayout::LegacyV1:
      return kLegacyV1;
    case CsLayout::LegacyV3:
      return kLegacyV3;
    case CsLayout::LegacyV4:
      return kLegacyV4;
    case CsLayout::CurrentV1:
      break;
  }
  return kCurrentV1;
}

// Names the field layout, not the version byte: a legacy code of version 6 is read as LegacyV4 and
// so is called "cs-legacy-v4". The views refer to string literals and stay valid.
std::string_view csFormatName(CsLayout layout) {
  switch (layout) {
    case CsLayout::LegacyV1:
      return "cs-legacy-v1";
    case CsLayout::LegacyV3:
      return "cs-legacy-v3";
    case CsLayout::LegacyV4:
      return "cs-legacy-v4";
    case CsLayout::CurrentV1:
      break;
  }
  return "cs-v1";
}

}  // namespace pinmark::codes
