// The editor's slider fields in one table: where each is drawn (tab, id, label), what it binds
// (the editor's real-valued copy and the settings field it is written back to), its range, step
// and formatter, and its length-link group. Drawing, syncing and tests all read this table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/crosshair_config.h"
#include "ui/widgets.h"

namespace pinmark {

class Editor;

// Where a slider lives: a settings-card tab, or the Overlay page of the settings dialog.
enum class SliderHome { General, Inner, Outer, OverlayDialog };

// Which length-link group a slider belongs to (its sibling follows it while linked).
enum class LinkGroup { None, InnerLength, OuterLength };

struct SliderField {
  SliderHome home;
  std::string_view id;
  std::string_view label;
  double Editor::*value;            // the slider's real-valued copy
  int64_t CrosshairConfig::*whole;  // the settings field for whole numbers (truncated back)...
  double CrosshairConfig::*real;    // ...or for real ones (copied back); exactly one is set
  SliderRange range;
  LinkGroup link = LinkGroup::None;
  bool subItem = false;
};

// Every slider, in drawing order within its home.
extern const std::array<SliderField, 18> kSliderFields;

// The entry with this id, or null.
const SliderField* findSliderField(std::string_view id);

// Copies the settings into the slider values (whole numbers as reals) ...
void slidersFromConfig(Editor& ed, const CrosshairConfig& cfg);
// ... and back (whole numbers truncated toward zero, saturating).
void slidersToConfig(const Editor& ed, CrosshairConfig& cfg);

}  // namespace pinmark
