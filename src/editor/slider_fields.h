// The editor's slider fields in one table: where each is drawn (tab, id, label), the settings
// field it edits (directly: a slider has no copy of its own), its range, step and formatter, and
// its length-link group. Drawing and tests read this table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/crosshair_config.h"
#include "ui/widgets.h"

namespace pinmark {

// Where a slider lives: a settings-card tab, or the Overlay page of the settings dialog.
enum class SliderHome { General, Inner, Outer, OverlayDialog };

// Which length-link group a slider belongs to (its sibling follows it while linked).
enum class LinkGroup { None, InnerLength, OuterLength };

struct SliderField {
  SliderHome home;
  std::string_view id;
  std::string_view label;
  int64_t CrosshairConfig::*whole;  // the settings field, a whole number...
  double CrosshairConfig::*real;    // ...or a real one; exactly one is set
  SliderRange range;
  LinkGroup link = LinkGroup::None;
  bool subItem = false;
};

// Every slider, in drawing order within its home.
extern const std::array<SliderField, 18> kSliderFields;

// The entry with this id, or null.
const SliderField* findSliderField(std::string_view id);

// The field's value as the slider shows it (a whole number as a real) ...
double sliderValue(const SliderField& f, const CrosshairConfig& cfg);
// ... and a slider's value written into the field (a whole number truncated toward zero,
// saturating).
void setSliderValue(const SliderField& f, CrosshairConfig& cfg, double v);

// The other member of f's length-link group, or null; whether cfg has the group's lengths
// linked (the sibling follows every change).
const SliderField* linkSibling(const SliderField& f);
bool lengthsLinked(LinkGroup group, const CrosshairConfig& cfg);

}  // namespace pinmark
