// Setting the crosshair colour from the colour row's swatches and the colour picker: the colour
// text, the hex field that mirrors it and the picker's hue, saturation and value move together.
#pragma once

#include <string>
#include <string_view>

#include "base/color.h"

namespace pinmark {

class Editor;

// True when a and b are the same text apart from the case of ASCII letters.
bool sameColorText(std::string_view a, std::string_view b);

// text with its ASCII letters in upper case.
std::string upperColorText(std::string_view text);

// The colour as "#RRGGBB" in upper-case hexadecimal.
std::string colorHexText(Color c);

// The colour becomes text exactly as given, the hex field its upper-case form, and the picker's
// hue, saturation and value those of the colour.
void chooseColor(Editor& ed, std::string_view text);

}  // namespace pinmark
