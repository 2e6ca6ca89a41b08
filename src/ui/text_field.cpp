// Editable text: mouse placement, horizontal or line scrolling, selection, caret.
#include "ui/text_field.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/checked_math.h"
#include "base/grapheme.h"
#include "ui/color_math.h"
#include "ui/palette.h"
#include "ui/text_edit.h"
#include "ui/text_layout.h"

namespace pinmark {

namespace {

// The caret is drawn as text, so drawEditableLine measures it and takes its width off the room.
constexpr std::string_view kCaret = "|";
constexpr Color kSelection = withAlpha(ColorAccent, 80);

// Stars for a masked value, one per cluster, so that byte k of the stars is cluster k.
void starsFor(std::string_view value, std::string& out) {
  out.assign(countGraphemes(value), '*');
}

size_t clusterIndex(std::string_view value, size_t offset) {
  return countGraphemes(value.substr(0, std::min(offset, value.size())));
}

// Caret offsets between the value and the text shown for it.
size_t shownOffset(std::string_view value, bool masked, size_t offset) {
  return masked ? clusterIndex(value, offset) : offset;
}
size_t valueOffset(std::string_view value, bool masked, size_t shown) {
  return masked ? graphemePrefixBytes(value, shown) : shown;
}

// A press on hit takes the keyboard and the drag; while the drag lasts the caret follows the
// mouse. at(x, y) gives the value offset under the mouse.
template <class At>
void placeByMouse(InputState& in, std::string_view id, const Rect& hit, std::string_view value,
                  At&& at) {
  const bool pressed = takeFocusOnPress(in, id, hit);
  if (in.focusedId != id) return;
  syncCaret(in, value);
  if (pressed) {
    in.activeId.assign(id);
    placeCaret(in, at(in.mouseX, in.mouseY), in.shiftHeld);
  } else if (in.activeId == id && in.mouseDown) {
    placeCaret(in, at(in.mouseX, in.mouseY), true);
  }
}

void drawSelection(const Ui& ui, std::string_view text, double size, size_t from, size_t to,
                   int64_t x, int64_t top, int64_t height,
                   TextDirection direction = TextDirection::Auto) {
  if (from == to) return;
  for (const PixelSpan& s : selectionSpans(ui.fm, text, size, false, from, to, direction)) {
    fillRectBlend(ui.dst, saturatingAdd(x, s.left), top, s.right - s.left, height, kSelection);
  }
}

}  // namespace

bool takeFocusOnPress(InputState& in, std::string_view id, const Rect& hit) {
  if (!isPressOn(in, hit)) return false;
  in.pressTookFocus = true;
  if (in.focusedId != id) in.focusedId.assign(id);
  return true;
}

void drawEditableLine(const Ui& ui, std::string_view id, const EditableLine& f,
                      std::string_view value) {
  InputState& in = ui.in;
  FontManager& fm = ui.fm;
  thread_local std::string stars;
  std::string_view text = value;
  if (f.masked) {
    starsFor(value, stars);
    text = stars;
  }
  const int64_t scrolled = in.focusedId == id ? in.textScrollX : 0;
  placeByMouse(in, id, f.hit, value, [&](int64_t mx, int64_t) {
    const int64_t x = saturatingAdd(saturatingSub(mx, f.x), scrolled);
    return valueOffset(value, f.masked, caretAtX(fm, text, f.size, false, x));
  });
  if (value.empty()) return;
  // The text may run on to 2 pixels before the field's right edge.
  const int64_t reach = saturatingSub(saturatingSub(f.hit.right(), 2), f.x);
  const Ui clip = ui.clipped(f.hit.inset(2));
  if (in.focusedId != id) {
    if (fm.measureStyled(text, f.size, false).w <= reach) {
      fm.drawTextMidY(ui.dst, text, f.size, false, f.x, f.centerY, ColorText);
    } else {
      fm.drawTextMidY(clip.dst, elideText(fm, text, f.size, false, f.width), f.size, false, f.x,
                      f.centerY, ColorText);
    }
    return;
  }
  // Scroll just enough that the caret (and the "|" drawn for it) stays inside the room, and no
  // further than the end of the text needs.
  const size_t caret = shownOffset(value, f.masked, in.caret);
  const int64_t cx = caretX(fm, text, f.size, false, caret);
  const int64_t room = std::max(f.width, reach) - fm.measureStyled(kCaret, f.size, false).w;
  const int64_t total = fm.measureStyled(text, f.size, false).w;
  int64_t scroll = in.textScrollX;
  if (cx - scroll > room) scroll = cx - room;
  if (cx < scroll) scroll = cx;
  scroll = std::clamp<int64_t>(scroll, 0, std::max<int64_t>(0, total - room));
  in.textScrollX = scroll;

  const int64_t x = saturatingSub(f.x, scroll);
  drawSelection(clip, text, f.size, shownOffset(value, f.masked, in.selectionAnchor), caret, x,
                f.centerY - 9, 18);
  fm.drawTextMidY(clip.dst, text, f.size, false, x, f.centerY, ColorText);
  fm.drawTextMidY(clip.dst, kCaret, f.size, false, saturatingAdd(x, cx), f.centerY, ColorText);
}

void drawEditableWrapped(const Ui& ui, std::string_view id, const EditableBox& f,
                         std::string_view value) {
  InputState& in = ui.in;
  FontManager& fm = ui.fm;
  const std::vector<LineRange> lines = wrapLineRanges(fm, value, f.size, false, f.width);
  // Every line runs in the paragraph's direction, not in that of its own first letter.
  const TextDirection direction = paragraphDirection(value);
  const int64_t count = static_cast<int64_t>(lines.size());
  auto lineOf = [&](size_t offset) {
    int64_t k = 0;
    while (k + 1 < count && lines[static_cast<size_t>(k + 1)].begin <= offset)
      ++k;
    return k;
  };
  auto text = [&](int64_t k) {
    const LineRange& r = lines[static_cast<size_t>(k)];
    return value.substr(r.begin, r.end - r.begin);
  };
  const int64_t first = in.focusedId == id ? in.textScrollX : 0;
  placeByMouse(in, id, f.hit, value, [&](int64_t mx, int64_t my) {
    const int64_t row = my < f.top ? 0 : (my - f.top) / f.lineHeight;
    const int64_t k = std::clamp<int64_t>(saturatingAdd(first, row), 0, count - 1);
    const int64_t x = saturatingSub(mx, f.x);
    return lines[static_cast<size_t>(k)].begin + caretAtX(fm, text(k), f.size, false, x, direction);
  });
  if (value.empty()) return;
  const bool focused = in.focusedId == id;
  int64_t top = 0;
  if (focused) {
    const int64_t caretLine = lineOf(in.caret);
    top = std::clamp<int64_t>(in.textScrollX, caretLine - f.shownLines + 1, caretLine);
    top = std::clamp<int64_t>(top, 0, std::max<int64_t>(0, count - f.shownLines));
    in.textScrollX = top;
  }
  const Ui clip = ui.clipped(f.hit.inset(1));
  const ByteRange sel = focused ? selectedRange(in) : ByteRange{};
  for (int64_t k = top; k < count && k < top + f.shownLines; ++k) {
    const LineRange& r = lines[static_cast<size_t>(k)];
    const int64_t y = f.top + (k - top) * f.lineHeight;
    const std::string_view line = text(k);
    if (!sel.empty() && sel.begin < r.end && sel.end > r.begin) {
      const size_t from = std::max(sel.begin, r.begin) - r.begin;
      const size_t to = std::min(sel.end, r.end) - r.begin;
      drawSelection(clip, line, f.size, from, to, f.x, y, f.lineHeight, direction);
    }
    fm.drawStyled(clip.dst, line, f.size, false, f.x, y, ColorText, direction);
    if (focused && lineOf(in.caret) == k) {
      const int64_t cx =
          caretX(fm, line, f.size, false, std::min(in.caret, r.end) - r.begin, direction);
      fm.drawStyled(clip.dst, kCaret, f.size, false, saturatingAdd(f.x, cx), y, ColorText);
    }
  }
}

}  // namespace pinmark
