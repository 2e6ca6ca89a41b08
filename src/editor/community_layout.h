// The Community page's layout: the toolbar with its menus, the card grid (how many columns a
// width holds, where each card and its buttons sit, how far the grid scrolls), and the cards'
// texts and previews laid out once per received list (service texts may be of any length, so
// each is cut to what its card can show before it is drawn).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/records.h"
#include "render/pixels.h"
#include "ui/shaped_line.h"
#include "ui/ui_context.h"

namespace pinmark {

class FontManager;
class CrosshairRenderer;

inline constexpr int64_t kToolbarHeight = 44;
inline constexpr int64_t kGridTop = 60;  // the grid's first row, below the page's top
inline constexpr int64_t kCardHeight = 226;
inline constexpr int64_t kRowPitch = 240;
inline constexpr int64_t kCardGap = 14;
inline constexpr int64_t kGridMargin = 18;
inline constexpr int64_t kPreviewHeight = 84;

// --- Toolbar and menus ------------------------------------------------------------------------

// The widths of the toolbar's measured labels (11 pixels; a mode's label is bold while active).
struct ToolbarText {
  int64_t exploreW = 0, uploadsW = 0;
  int64_t gameW = 0, sortW = 0;  // the current game and sort labels
  int64_t countW = 0;            // the number of crosshairs listed
};

struct ToolbarLayout {
  Rect area;              // the whole page
  Rect bar, barLine;      // the toolbar's band and its bottom line
  Rect modeSwitch;        // the mode switch's capsule
  Rect explore, uploads;  // and its segments
  Rect gameButton, sortButton;
  int64_t gameChevronX = 0, sortChevronX = 0;  // the buttons' chevrons (centres)
  Rect countBadge;                             // 10 pixels left of the sort button
  Rect gameMenu, sortMenu;                     // the panels of the two menus
};
ToolbarLayout toolbarLayout(const ToolbarText& text, const Rect& area);

// The rows of a menu panel: choice k's row and its label's left edge and middle line.
struct CommunityMenuLayout {
  Rect panel, shadow;
  int64_t rowW = 0;
  Rect row(int64_t k) const { return Rect{panel.x + 5, panel.y + 6 + 30 * k, rowW, 28}; }
  Point label(int64_t k) const { return Point{panel.x + 14, panel.y + 20 + 30 * k}; }
};
CommunityMenuLayout gameMenuLayout(const ToolbarLayout& t);
CommunityMenuLayout sortMenuLayout(const ToolbarLayout& t);

// --- Card grid --------------------------------------------------------------------------------

// The band below the toolbar in which the cards show and take presses.
Rect gridBand(const Rect& area);

struct CardGrid {
  int64_t columns = 2;
  int64_t cardW = 0;
};

// (w - 36) / 225 columns, limited to 2..6, and the card width that fills the page with them.
CardGrid cardGridFor(int64_t w);

// Card index of a page whose top-left corner is (x, y), with the grid scrolled by scrollY.
Rect cardRect(const CardGrid& grid, int64_t x, int64_t y, size_t index, int64_t scrollY);

// A card's parts: the area that opens it (all but the buttons), the like and import buttons.
struct CardLayout {
  Rect card, opener, likeButton, importButton;
};
CardLayout cardLayout(const Rect& card);

// How far the grid of count cards scrolls in a page h high: far enough to show the last row
// with the page's bottom margin below it.
int64_t maxGridScroll(const CardGrid& grid, size_t count, int64_t h);

// Service text made fit to draw: control characters become spaces, a run of spaces one space,
// broken bytes U+FFFD, and beyond maxCodePoints code points the rest is replaced by "...".
std::string displayText(std::string_view text, size_t maxCodePoints);

// What a card writes, already shortened to its width.
struct CardText {
  std::string name;               // bold 12, with "..." when longer than the card
  std::string byline;             // "by AUTHOR • CODE", likewise
  std::vector<std::string> desc;  // up to two wrapped lines; empty: "No description"
  TextDirection descDirection = TextDirection::Auto;  // the description's, for every line
  std::string tag;                                    // the game tag in upper case, empty when none
  int64_t tagW = 0;                                   // its width, bold 9
};
CardText layoutCardText(FontManager& fm, const CommunityCrosshair& item, int64_t cardW);

// One card's cached drawing.
struct CardEntry {
  std::optional<CardText> text;
  // The card without its outline and buttons, over the page background; empty until the card
  // is first shown, and emptied again once it is far out of view.
  RgbaImage face;
};

// The cards of one list at one card width.
struct CommunityCards {
  uint64_t listGen = 0;
  int64_t cardW = -1;
  std::vector<CardEntry> entries;
};

// The card cache for this list and width: emptied when either changed, grown to count cards.
CommunityCards& cardsFor(std::shared_ptr<CommunityCards>& cache, uint64_t listGen, int64_t cardW,
                         size_t count);

// The face of a card cardW wide: its body over the page background, the preview backdrop with
// the crosshair centred on it, the game tag, name, byline and description, pixel for pixel as
// they would be drawn in place (ui gives the fonts; its target is not used).
RgbaImage renderCardFace(CrosshairRenderer& renderer, const Ui& ui, const CommunityCrosshair& item,
                         const CardText& text, int64_t cardW);

}  // namespace pinmark
