// The slider rows' number boxes: what they take, how an entry becomes a value, and the row that
// draws one.
#include "editor/slider_number.h"

#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "editor/preset_store.h"
#include "ui/text_field.h"

namespace pinmark {

namespace {

// Edits slider values as text. The focus id names the box being edited and ed.sliderNumberInput
// holds its text: a press in drawSliderFieldRow fills both, and applySliderNumber and
// cancelSliderNumber clear both. sliderNumberChar judges one character against the text around it,
// while parseSliderNumber checks the entry as a whole before it may reach the configuration.
constexpr std::string_view kNumberIdPrefix = "num_";
constexpr double kNumberTextSize = 12;

// A step of 0 or less counts as whole: 0.5 lets a decimal point in, 2 and 0 do not.
bool hasFractionalStep(const SliderRange& r) {
  return r.step > 0 && std::floor(r.step) != r.step;
}

// The value as the box shows it before anything is typed.
std::string shownValue(const SliderField& f, const CrosshairConfig& cfg) {
  const double v = sliderValue(f, cfg);
  return f.range.format ? f.range.format(v) : sliderValueText(v);
}

// The typed text drawn centred in the pill while it fits, with the caret and selection.
void drawNumberText(Editor& ed, const Ui& ui, const std::string& id, const Rect& pill) {
  const std::string& text = ed.sliderNumberInput;
  const int64_t textW = ui.fm.measureStyled(text, kNumberTextSize, false).w;
  // In a pill 60 wide, text 30 wide starts 15 in; text 50 wide would start 5 in, so the margin of
  // 6 wins and longer text runs on to the right.
  const EditableLine line{
      .hit = pill,
      .x = pill.x + std::max<int64_t>(6, (pill.w - textW) / 2),
      .width = pill.w - 12,
      .centerY = pill.center().y,
      .size = kNumberTextSize,
  };
  drawEditableLine(ui, id, line, text);
}

}  // namespace

std::string sliderNumberId(const SliderField& f) {
  return std::string(kNumberIdPrefix) + std::string(f.id);
}

const SliderField* focusedSliderNumber(const Editor& ed) {
  const std::string_view focus = ed.input.focusedId;
  if (!focus.starts_with(kNumberIdPrefix)) return nullptr;
  return findSliderField(focus.substr(kNumberIdPrefix.size()));
}

char sliderNumberChar(const SliderField& f, std::string_view text, ByteRange sel, char32_t ch) {
  // The selection is judged as already replaced, so a '-' typed over a fully selected "-5" is
  // taken.
  const std::string_view before = text.substr(0, std::min(sel.begin, text.size()));
  // substr throws when its start lies past the end, hence the limit.
  const std::string_view after = text.substr(std::min(sel.end, text.size()));
  const bool minusAfter = after.starts_with('-');
  // Nothing may stand before a minus sign: a digit typed at the start of "-5" is refused.
  if (ch >= '0' && ch <= '9') return minusAfter && before.empty() ? 0 : static_cast<char>(ch);
  if (ch == '-') {
    const bool taken = f.range.min < 0 && before.empty() && after.find('-') == after.npos;
    return taken ? '-' : 0;
  }
  // A comma is turned into a point because parseSliderNumber accepts only the point.
  if (ch == '.' || ch == ',') {
    const bool taken = hasFractionalStep(f.range) && before.find('.') == before.npos &&
                       after.find('.') == after.npos && !(minusAfter && before.empty());
    return taken ? '.' : 0;
  }
  return 0;
}

std::optional<double> parseSliderNumber(const SliderField& f, std::string_view text) {
  bool negative = false;
  // The sign comes off first, so the length limit below counts only what follows it.
  if (text.starts_with('-')) {
    negative = true;
    text.remove_prefix(1);
  }
  // At most kSliderNumberLength characters: the parts stay exact in a double.
  if (text.empty() || text.size() > kSliderNumberLength) return std::nullopt;
  // Digits after the point gather as a whole number beside their power of ten: "2.75" gives whole
  // 2, fraction 75 and scale 100, so 2 + 75 / 100.
  double whole = 0, fraction = 0, scale = 1;
  bool point = false, digits = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        fraction = fraction * 10 + (c - '0');
        scale *= 10;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      // A second point ends here too.
      return std::nullopt;
    }
  }
  // "5." and ".5" pass; a lone "." has no digit.
  if (!digits) return std::nullopt;
  double v = whole + fraction / scale;
  if (negative) v = -v;
  const SliderRange& r = f.range;
  // The outer clamp holds the result in range even if snapping carries it past an end.
  v = std::clamp(snapToStep(std::clamp(v, r.min, r.max), r), r.min, r.max);
  return v;
}

void applySliderNumber(Editor& ed) {
  const SliderField* f = focusedSliderNumber(ed);
  if (!f) return;
  // Cleared only after the lookup above, which reads it, and before parsing, so an entry that is
  // no number leaves the box too.
  ed.input.focusedId.clear();
  const std::optional<double> v = parseSliderNumber(*f, ed.sliderNumberInput);
  ed.sliderNumberInput.clear();
  if (!v) return;
  CrosshairConfig& cfg = ed.state.config;
  const double before = sliderValue(*f, cfg);
  setSliderValue(*f, cfg, *v);
  // Compares the value as stored, not as typed, so an entry that changes nothing is not announced
  // as an edit.
  if (sliderValue(*f, cfg) == before) return;
  // The linked length follows before the edit is announced, so both are set by then.
  if (lengthsLinked(f->link, cfg)) {
    if (const SliderField* other = linkSibling(*f)) {
      setSliderValue(*other, cfg, sliderValue(*f, cfg));
    }
  }
  if (f->home == SliderHome::OverlayDialog) {
    placementEdited(ed);
  } else {
    crosshairEdited(ed);
  }
}

void cancelSliderNumber(Editor& ed) {
  // Without this check a cancel would take the keyboard from a field that is no number box.
  if (!focusedSliderNumber(ed)) return;
  ed.input.focusedId.clear();
  ed.sliderNumberInput.clear();
}

bool drawSliderFieldRow(Editor& ed, const Ui& ui, const SliderField& f, const Rect& row,
                        const RowStyle& style) {
  InputState& in = ui.in;
  CrosshairConfig& cfg = ed.state.config;
  const std::string id = sliderNumberId(f);
  const Rect pill = sliderRowLayout(row).pill;
  // A press on the pill takes the keyboard with the whole value selected, so typing replaces it.
  if (in.focusedId != id && isPressOn(in, pill)) {
    // Used up before the row is drawn below, so the slider does not see the same press as new.
    in.justPressed = false;
    in.pressTookFocus = true;
    in.focusedId = id;
    ed.sliderNumberInput = shownValue(f, cfg);
    syncCaret(in, ed.sliderNumberInput);
    selectAll(in, ed.sliderNumberInput);
  }
  // Read after the press is handled, so the box shows as edited in the very frame it takes the
  // keyboard.
  const bool editing = in.focusedId == id;
  RowStyle shown = style;
  shown.valueEditing = editing;
  double v = sliderValue(f, cfg);
  const bool changed = drawSettingSliderRow(ui, f.id, row, f.label, v, f.range, shown);
  if (editing) {
    drawNumberText(ed, ui, id, pill);
    ed.sliderNumberBox = pill;
  }
  if (!changed) return false;
  setSliderValue(f, cfg, v);
  return true;
}

}  // namespace pinmark
