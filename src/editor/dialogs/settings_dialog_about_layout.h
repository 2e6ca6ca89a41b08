// Where the settings dialog's About page's parts sit: the card and its rows of a key and a
// value. A pure function of the page's area (settings_dialog_layout.h).
#pragma once

#include <array>
#include <cstdint>

#include "render/pixels.h"

namespace pinmark {

struct AboutPageLayout {
  Rect card;
  // Version, Renderer, GPU Usage, Memory, Tray Icon: the key's and the value's left edges on
  // the row's middle line.
  struct Row {
    Point key, value;
  };
  std::array<Row, 5> rows;
  int64_t valueW = 0;
};

AboutPageLayout aboutPageLayout(const Rect& page);

}  // namespace pinmark
