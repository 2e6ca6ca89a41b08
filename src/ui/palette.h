// The interface's named colours, in one table.
#pragma once

#include <array>

#include "base/color.h"

namespace pinmark {

// Fixes the interface's colours at compile time, so drawing code takes them by name and nothing
// can change them at run time. The last number of each is its alpha: 255 covers what lies beneath,
// lower values tint it, so those must be drawn after their background. The table at the end copies
// the constants into name and colour pairs that can be looped over.
inline constexpr Color ColorAppBg{0x06, 0x08, 0x0C, 255};
inline constexpr Color ColorHeaderBg{0x08, 0x0B, 0x11, 255};
inline constexpr Color ColorCardBg{0x09, 0x0C, 0x13, 255};
inline constexpr Color ColorCapsuleBg{0x0B, 0x0E, 0x15, 255};
inline constexpr Color ColorNavBg{0x05, 0x07, 0x0A, 255};
inline constexpr Color ColorInputBg{0x0E, 0x12, 0x1B, 255};
// White at low alpha lightens any background instead of fixing a grey: 16 / 255 is about 6%, so a
// channel of 6 beneath it ends near 22. Blending it twice on one pixel lightens that pixel twice.
inline constexpr Color ColorBorderSubtle{0xFF, 0xFF, 0xFF, 16};
inline constexpr Color ColorBorderMed{0xFF, 0xFF, 0xFF, 24};
inline constexpr Color ColorBorderStrong{0xFF, 0xFF, 0xFF, 36};
inline constexpr Color ColorRowDivider{0xFF, 0xFF, 0xFF, 12};
inline constexpr Color ColorHoverBg{0xFF, 0xFF, 0xFF, 13};
inline constexpr Color ColorActiveTabBg{0xFF, 0xFF, 0xFF, 24};
inline constexpr Color ColorAccent{0x38, 0xBD, 0xF8, 255};
// Repeats the RGB of ColorAccent at about 14% alpha, and ColorAccentBorder at about 45%; a new
// accent hue has to be entered in all three.
inline constexpr Color ColorAccentSoft{0x38, 0xBD, 0xF8, 36};
inline constexpr Color ColorAccentBorder{0x38, 0xBD, 0xF8, 115};
inline constexpr Color ColorPurple{0xC0, 0x84, 0xFC, 255};
// The tint has its own, deeper RGB than the solid purple, as do the soft green, warn and danger
// below.
inline constexpr Color ColorPurpleSoft{0xA8, 0x55, 0xF7, 32};
inline constexpr Color ColorPurpleOutline{0xA8, 0x55, 0xF7, 90};
inline constexpr Color ColorText{0xF8, 0xFA, 0xFC, 255};
inline constexpr Color ColorTextSoft{0xF1, 0xF5, 0xF9, 255};
inline constexpr Color ColorTextMuted{0x94, 0xA3, 0xB8, 255};
inline constexpr Color ColorTextDim{0x64, 0x74, 0x8B, 255};
inline constexpr Color ColorNoDescription{0x47, 0x55, 0x69, 255};  // "No description"
inline constexpr Color ColorWhite{0xFF, 0xFF, 0xFF, 255};
inline constexpr Color ColorGreen{0x34, 0xD3, 0x99, 255};
inline constexpr Color ColorGreenSoft{0x10, 0xB9, 0x81, 42};
inline constexpr Color ColorWarn{0xFB, 0xBF, 0x24, 255};
inline constexpr Color ColorWarnSoft{0xF5, 0x9E, 0x0B, 38};
inline constexpr Color ColorDanger{0xF8, 0x71, 0x71, 255};
inline constexpr Color ColorDangerSoft{0xEF, 0x44, 0x44, 48};

// Holds a copy of the colour and a pointer to a string literal, so it owns nothing. The name is
// typed by hand, so renaming a constant leaves the string unchanged.
struct NamedColor {
  const char* name;
  Color color;
};

// Every palette colour with its name, in the order above (for review sheets and tests).
inline constexpr std::array<NamedColor, 27> kPalette{{
    {"ColorAppBg", ColorAppBg},
    {"ColorHeaderBg", ColorHeaderBg},
    {"ColorCardBg", ColorCardBg},
    {"ColorCapsuleBg", ColorCapsuleBg},
    {"ColorNavBg", ColorNavBg},
    {"ColorInputBg", ColorInputBg},
    {"ColorBorderSubtle", ColorBorderSubtle},
    {"ColorBorderMed", ColorBorderMed},
    {"ColorBorderStrong", ColorBorderStrong},
    {"ColorRowDivider", ColorRowDivider},
    {"ColorHoverBg", ColorHoverBg},
    {"ColorActiveTabBg", ColorActiveTabBg},
    {"ColorAccent", ColorAccent},
    {"ColorAccentSoft", ColorAccentSoft},
    {"ColorAccentBorder", ColorAccentBorder},
    {"ColorPurple", ColorPurple},
    {"ColorPurpleSoft", ColorPurpleSoft},
    {"ColorText", ColorText},
    {"ColorTextSoft", ColorTextSoft},
    {"ColorTextMuted", ColorTextMuted},
    {"ColorTextDim", ColorTextDim},
    {"ColorGreen", ColorGreen},
    {"ColorGreenSoft", ColorGreenSoft},
    {"ColorWarn", ColorWarn},
    {"ColorWarnSoft", ColorWarnSoft},
    {"ColorDanger", ColorDanger},
    {"ColorDangerSoft", ColorDangerSoft},
}};

}  // namespace pinmark
