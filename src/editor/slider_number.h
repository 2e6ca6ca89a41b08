// The number box beside each slider: a press puts the keyboard in it with its value selected;
// typed digits (a '-' where the range has negative values, a decimal point where the step has
// fractions) are applied within the slider's range and on its step by Enter, Tab or a press
// elsewhere, through the same change as a drag; Escape, or an entry that is no number, keeps the
// value as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/slider_fields.h"
#include "ui/text_edit.h"

namespace pinmark {

class Editor;

// The most characters a number box holds.
inline constexpr size_t kSliderNumberLength = 8;

// The focus id of f's number box ("num_" and the slider's id).
std::string sliderNumberId(const SliderField& f);
// The slider whose number box has the keyboard, or null.
const SliderField* focusedSliderNumber(const Editor& ed);

// The character that typing ch puts into f's box holding text with sel selected ('.' for a
// typed ','), or 0 when the box does not take it there.
char sliderNumberChar(const SliderField& f, std::string_view text, ByteRange sel, char32_t ch);
// What an entry sets the slider to: clamped to its range and snapped to its step as a drag
// does; nothing for an entry that is no number (empty, a lone '-' or '.').
std::optional<double> parseSliderNumber(const SliderField& f, std::string_view text);

// The focused box's entry applied (when it is a number that changes the value) and the keyboard
// taken from it.
void applySliderNumber(Editor& ed);
// The focused box left with its value as it was.
void cancelSliderNumber(Editor& ed);

// The slider row of f over the settings it edits, with its number box; true when a drag changed
// the field (the caller announces it).
bool drawSliderFieldRow(Editor& ed, const Ui& ui, const SliderField& f, const Rect& row,
                        const RowStyle& style = {});

}  // namespace pinmark
