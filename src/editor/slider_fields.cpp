// The slider table and the copies between the slider values and the settings record.
#include "editor/slider_fields.h"

#include <cmath>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "ui/text_fit.h"

namespace pinmark {

namespace {

using C = CrosshairConfig;
using E = Editor;

constexpr SliderRange kOpacity{.min = 0.1, .max = 1, .step = 0.05, .format = formatFloatCompact};
constexpr SliderRange whole(double lo, double hi) {
  return SliderRange{.min = lo, .max = hi, .step = 1};
}

}  // namespace

const std::array<SliderField, 18> kSliderFields = {{
    {SliderHome::General, "outl_op", "Outline Opacity", &E::outlineOpacity, nullptr,
     &C::OutlineOpacity, kOpacity, LinkGroup::None, true},
    {SliderHome::General, "outl_th", "Outline Thickness", &E::outlineThick, &C::OutlineThickness,
     nullptr, whole(1, 6), LinkGroup::None, true},
    {SliderHome::General, "dot_sz", "Center Dot Size", &E::dotSize, &C::DotSize, nullptr,
     whole(1, 12), LinkGroup::None, true},
    {SliderHome::General, "gl_op", "Opacity", &E::globalOpacity, nullptr, &C::Opacity, kOpacity},
    {SliderHome::General, "rot_ch", "Rotate Crosshair", &E::rotation, nullptr, &C::Rotation,
     whole(0, 180)},
    {SliderHome::General, "hue_ang", "Hue Angle", &E::hue, &C::Hue, nullptr, whole(0, 180),
     LinkGroup::None, true},
    {SliderHome::Inner, "in_op", "Inner Line Opacity", &E::innerOpacity, nullptr, &C::InnerOpacity,
     kOpacity},
    {SliderHome::Inner, "in_hlen", "Inner Line Length", &E::innerHLen, &C::InnerHorizLength,
     nullptr, whole(0, 30), LinkGroup::InnerLength, true},
    {SliderHome::Inner, "in_vlen", "Vertical Line Length", &E::innerVLen, &C::InnerVertLength,
     nullptr, whole(0, 30), LinkGroup::InnerLength, true},
    {SliderHome::Inner, "in_th", "Inner Line Thickness", &E::innerThick, &C::InnerThickness,
     nullptr, whole(1, 10)},
    {SliderHome::Inner, "in_gap", "Inner Line Offset", &E::innerOffset, &C::InnerOffset, nullptr,
     whole(0, 30)},
    {SliderHome::Outer, "out_op", "Outer Line Opacity", &E::outerOpacity, nullptr, &C::OuterOpacity,
     kOpacity},
    {SliderHome::Outer, "out_hlen", "Outer Line Length", &E::outerHLen, &C::OuterHorizLength,
     nullptr, whole(0, 30), LinkGroup::OuterLength, true},
    {SliderHome::Outer, "out_vlen", "Vertical Line Length", &E::outerVLen, &C::OuterVertLength,
     nullptr, whole(0, 30), LinkGroup::OuterLength, true},
    {SliderHome::Outer, "out_th", "Outer Line Thickness", &E::outerThick, &C::OuterThickness,
     nullptr, whole(1, 10)},
    {SliderHome::Outer, "out_gap", "Outer Line Offset", &E::outerOffset, &C::OuterOffset, nullptr,
     whole(0, 40)},
    {SliderHome::OverlayDialog, "off_x", "Offset X", &E::offsetX, &C::OffsetX, nullptr,
     whole(-50, 50)},
    {SliderHome::OverlayDialog, "off_y", "Offset Y", &E::offsetY, &C::OffsetY, nullptr,
     whole(-50, 50)},
}};

const SliderField* findSliderField(std::string_view id) {
  for (const SliderField& f : kSliderFields) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

void slidersFromConfig(Editor& ed, const CrosshairConfig& cfg) {
  for (const SliderField& f : kSliderFields) {
    ed.*f.value = f.whole ? static_cast<double>(cfg.*f.whole) : cfg.*f.real;
  }
}

void slidersToConfig(const Editor& ed, CrosshairConfig& cfg) {
  for (const SliderField& f : kSliderFields) {
    if (f.whole) {
      cfg.*f.whole = TruncToInt64(ed.*f.value);
    } else {
      cfg.*f.real = ed.*f.value;
    }
  }
}

}  // namespace pinmark
