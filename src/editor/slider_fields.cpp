// The slider table and the copies between the slider values and the settings record.
#include "editor/slider_fields.h"

#include <cmath>

#include "base/checked_math.h"
#include "ui/text_fit.h"

namespace pinmark {

namespace {

using C = CrosshairConfig;

// Shared by the four opacity sliders, all of which edit real fields; the range stops at 0.1, not
// at zero.
constexpr SliderRange kOpacity{.min = 0.1, .max = 1, .step = 0.05, .format = formatFloatCompact};
// Whole describes the steps, not the storage: "rot_ch" uses this range on a real field.
constexpr SliderRange whole(double lo, double hi) {
  return SliderRange{.min = lo, .max = hi, .step = 1};
}

}  // namespace

// Order matters here. settingsTabLayout puts a switch before "outl_op", "dot_sz" and "hue_ang",
// and it hides the sub-items after a switch that is off until a main row ends the group: with
// outlines off, "outl_op" and "outl_th" both go. Each horizontal length must precede its vertical
// one, because linking copies the first member of the group into the other, and the two must stay
// adjacent for the band drawn behind the link row.
const std::array<SliderField, 18> kSliderFields = {{
    {SliderHome::General, "outl_op", "Outline Opacity", nullptr, &C::outlineOpacity, kOpacity,
     LinkGroup::None, true},
    {SliderHome::General, "outl_th", "Outline Thickness", &C::outlineThickness, nullptr,
     whole(1, 6), LinkGroup::None, true},
    {SliderHome::General, "dot_sz", "Center Dot Size", &C::dotSize, nullptr, whole(1, 12),
     LinkGroup::None, true},
    {SliderHome::General, "gl_op", "Opacity", nullptr, &C::opacity, kOpacity},
    {SliderHome::General, "rot_ch", "Rotate Crosshair", nullptr, &C::rotation, whole(0, 180)},
    {SliderHome::General, "hue_ang", "Hue Angle", &C::hue, nullptr, whole(0, 180), LinkGroup::None,
     true},
    {SliderHome::Inner, "in_op", "Inner Line Opacity", nullptr, &C::innerOpacity, kOpacity},
    {SliderHome::Inner, "in_hlen", "Inner Line Length", &C::innerHorizLength, nullptr, whole(0, 30),
     LinkGroup::InnerLength, true},
    {SliderHome::Inner, "in_vlen", "Vertical Line Length", &C::innerVertLength, nullptr,
     whole(0, 30), LinkGroup::InnerLength, true},
    {SliderHome::Inner, "in_th", "Inner Line Thickness", &C::innerThickness, nullptr, whole(1, 10)},
    {SliderHome::Inner, "in_gap", "Inner Line Offset", &C::innerOffset, nullptr, whole(0, 30)},
    {SliderHome::Outer, "out_op", "Outer Line Opacity", nullptr, &C::outerOpacity, kOpacity},
    {SliderHome::Outer, "out_hlen", "Outer Line Length", &C::outerHorizLength, nullptr,
     whole(0, 30), LinkGroup::OuterLength, true},
    {SliderHome::Outer, "out_vlen", "Vertical Line Length", &C::outerVertLength, nullptr,
     whole(0, 30), LinkGroup::OuterLength, true},
    {SliderHome::Outer, "out_th", "Outer Line Thickness", &C::outerThickness, nullptr,
     whole(1, 10)},
    {SliderHome::Outer, "out_gap", "Outer Line Offset", &C::outerOffset, nullptr, whole(0, 40)},
    {SliderHome::OverlayDialog, "off_x", "Offset X", &C::offsetX, nullptr, whole(-50, 50)},
    {SliderHome::OverlayDialog, "off_y", "Offset Y", &C::offsetY, nullptr, whole(-50, 50)},
}};

// The first match wins, so ids must be unique across all homes, not just within one tab.
const SliderField* findSliderField(std::string_view id) {
  for (const SliderField& f : kSliderFields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

double sliderValue(const SliderField& f, const CrosshairConfig& cfg) {
  return f.whole ? static_cast<double>(cfg.*f.whole) : cfg.*f.real;
}

// Nothing is clamped to the field's range here; a whole field given -3.7 stores -3.
void setSliderValue(const SliderField& f, CrosshairConfig& cfg, double v) {
  if (f.whole) {
    cfg.*f.whole = truncToInt64(v);
  } else {
    cfg.*f.real = v;
  }
}

const SliderField* linkSibling(const SliderField& f) {
  if (f.link == LinkGroup::None) return nullptr;
  for (const SliderField& other : kSliderFields) {
    // Entries are told apart by address, so f must be the table's own element: a copy of "in_hlen"
    // would get the table's "in_hlen" back instead of "in_vlen".
    if (other.link == f.link && &other != &f) return &other;
  }
  return nullptr;
}

bool lengthsLinked(LinkGroup group, const CrosshairConfig& cfg) {
  switch (group) {
    case LinkGroup::InnerLength:
      return cfg.innerLengthLinked;
    case LinkGroup::OuterLength:
      return cfg.outerLengthLinked;
    // With no default label, compilers can warn when a new group is not handled here.
    case LinkGroup::None:
      break;
  }
  return false;
}

}  // namespace pinmark
