// The pieces of the Community page, drawn by community_view.cpp in this order: the toolbar
// (mode switch, game and sort buttons, count badge), the body (a state line or the card grid),
// then the open menu above them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "api/catalog.h"
#include "editor/community_layout.h"
#include "render/pixels.h"
#include "ui/input_state.h"
#include "ui/ui_context.h"

namespace pinmark {

class Editor;

// The toolbar laid out for the editor's mode, labels and list (community_layout.h).
ToolbarLayout editorToolbarLayout(const Editor& ed, FontManager& fm, const Rect& area);

// The game filter and sort values with their labels, in menu order: every game, then the
// tags that fit every game, and the sort orders as the catalog lists them.
struct Choice {
  std::string_view value, label;
};
constexpr std::array<Choice, kGameCatalog.size() + 1> gameFilterChoices() {
  std::array<Choice, kGameCatalog.size() + 1> out{};
  size_t n = 0;
  out[n++] = {kAnyGameFilter, kAnyGameLabel};
  for (const bool generic : {false, true}) {
    for (const GameEntry& g : kGameCatalog) {
      if (g.generic == generic) out[n++] = {g.tag, g.label};
    }
  }
  return out;
}
constexpr std::array<Choice, kSortCatalog.size()> sortChoices() {
  std::array<Choice, kSortCatalog.size()> out{};
  for (size_t k = 0; k < out.size(); ++k)
    out[k] = {kSortCatalog[k].value, kSortCatalog[k].label};
  return out;
}
inline constexpr std::array kGames = gameFilterChoices();
inline constexpr std::array kSorts = sortChoices();

// The label of value, or the first choice's label for a value not listed.
template <size_t N>
std::string_view labelOf(const std::array<Choice, N>& choices, std::string_view value) {
  for (const Choice& c : choices) {
    if (c.value == value) return c.label;
  }
  return choices[0].label;
}

// The panel of the menu that is open, if any.
std::optional<Rect> openMenuPanel(const Editor& ed, const ToolbarLayout& t);

// Hides the mouse from the controls drawn while it lives (a press outside the grid band, or
// over an open menu, is not theirs); puts it back afterwards.
class MouseHidden {
 public:
  MouseHidden(InputState& in, bool hide)
      : in_(in), hide_(hide), x_(in.mouseX), y_(in.mouseY), pressed_(in.justPressed) {
    if (!hide_) return;
    in_.mouseX = in_.mouseY = -1'000'000;
    in_.justPressed = false;
  }
  ~MouseHidden() {
    if (!hide_) return;
    in_.mouseX = x_;
    in_.mouseY = y_;
    in_.justPressed = pressed_;
  }
  MouseHidden(const MouseHidden&) = delete;
  MouseHidden& operator=(const MouseHidden&) = delete;

 private:
  InputState& in_;
  const bool hide_;
  const int64_t x_, y_;
  const bool pressed_;
};

// The grid back at its top, at once.
void communityGridToTop(Editor& ed);

// --- community_toolbar.cpp ----------------------------------------------------------------
void drawCommunityToolbar(Editor& ed, const Ui& ui, const ToolbarLayout& t);

// --- community_menus.cpp ------------------------------------------------------------------
// The open menu; a press on a row chooses it, a press outside the panel closes the menu.
void drawCommunityMenus(Editor& ed, const Ui& ui, const ToolbarLayout& t);

// --- community_cards.cpp ------------------------------------------------------------------
// The card grid of commItems in the page area, clipped to the band below the toolbar; only a
// press inside that band reaches a card.
void drawCommunityCards(Editor& ed, const Ui& ui, const Rect& area);

}  // namespace pinmark
