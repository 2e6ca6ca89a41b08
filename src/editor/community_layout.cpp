// The Community page's card grid geometry and the per-list cache of card texts and previews.
#include "editor/community_layout.h"

#include <algorithm>
#include <memory>

#include "api/catalog.h"
#include "base/checked_math.h"
#include "base/text.h"
#include "render/crosshair_renderer.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// Code points kept of each service text before it is fitted to its card: more than a card's
// width can show in the narrowest glyphs, few enough that a line of zero-width characters still
// draws quickly.
constexpr size_t kNameCodePoints = 160;
constexpr size_t kAuthorCodePoints = 120;
constexpr size_t kCodeCodePoints = 60;
constexpr size_t kDescriptionCodePoints = 480;
constexpr size_t kTagCodePoints = 24;

// Room for text is therefore cardW - 24, and layoutCardText and renderCardFace must use the same
// inset or shortened lines would run past the margin.
constexpr int64_t kTextInset = 12;  // the card's texts start 12 pixels in and end 12 before

bool isControl(int32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// A service text as a card shows it: displayText without blanks around it.
std::string shown(std::string_view text, size_t maxCodePoints) {
  // Trimming first keeps outer blanks from using up the limit: with a limit of 3, "abc " would
  // otherwise end in "..." although nothing visible is cut. The second trim removes spaces that
  // displayText made from control characters at the ends.
  const std::string s = displayText(trimUnicodeSpace(text), maxCodePoints);
  return std::string(trimUnicodeSpace(s));
}

}  // namespace

// Places the left group from the label widths e, m and g, and the right group back from the page's
// right edge. Only arithmetic happens here, so the widths must be measured in the size and weight
// the labels are drawn with.
ToolbarLayout toolbarLayout(const ToolbarText& text, const Rect& area) {
  const int64_t x = area.x, y = area.y, w = area.w;
  const int64_t e = text.exploreW, m = text.uploadsW, g = text.gameW, s = text.sortW;
  ToolbarLayout t;
  t.area = area;
  t.bar = Rect{x, y, w, kToolbarHeight};
  t.barLine = Rect{x, y + kToolbarHeight - 1, w, 1};
  // Each segment gives its label 10 pixels on both sides. Explore ends at x + e + 41, so uploads
  // starts 2 pixels after it, and the capsule reaches 3 pixels beyond the outer ends of both.
  t.explore = Rect{x + 21, y + 11, e + 20, 22};
  t.uploads = Rect{x + e + 43, y + 11, m + 20, 22};
  t.modeSwitch = Rect{x + 18, y + 8, t.uploads.right() + 3 - (x + 18), 28};
  t.gameButton = Rect{x + e + m + 78, y + 8, g + 36, 28};
  t.sortButton = Rect{x + w - s - 56, y + 8, s + 38, 28};
  t.gameChevronX = t.gameButton.x + g + 24;
  t.sortChevronX = x + w - 30;
  // The minimum equals the badge's height, so a short count gets a circle; a count 40 pixels wide
  // gets 56.
  const int64_t c = std::max<int64_t>(26, text.countW + 16);
  t.countBadge = Rect{t.sortButton.x - 10 - c, y + 9, c, 26};
  // The panel heights are fixed, not taken from the choice lists: 162 is five rows of 30 plus 6
  // pixels above and below, and 102 is three. A longer list needs a taller panel.
  t.gameMenu = Rect{t.gameButton.x, y + 42, 148, 162};
  t.sortMenu = Rect{x + w - 170, y + 42, 152, 102};
  return t;
}

namespace {

CommunityMenuLayout menuLayout(const Rect& panel, int64_t rowW) {
  CommunityMenuLayout l;
  l.panel = panel;
  l.shadow = Rect{panel.x + 2, panel.y + 4, panel.w, panel.h};
  l.rowW = rowW;
  return l;
}

}  // namespace

CommunityMenuLayout gameMenuLayout(const ToolbarLayout& t) {
  // The row width is the panel's 148 less 5 pixels on each side; the sort menu's 142 follows from
  // 152 in the same way. Change them together with the panels.
  return menuLayout(t.gameMenu, 138);
}

CommunityMenuLayout sortMenuLayout(const ToolbarLayout& t) {
  return menuLayout(t.sortMenu, 142);
}

Rect gridBand(const Rect& area) {
  // A page shorter than kGridTop gets a band of height 0 instead of a negative one.
  return Rect{area.x, area.y + kGridTop, area.w, std::max<int64_t>(area.h - kGridTop, 0)};
}

CardLayout cardLayout(const Rect& card) {
  // The opener ends 4 pixels above the import button and 6 above the like button, so one press
  // cannot both open the card and hit a button.
  constexpr int64_t kOpenerHeight = 186;
  const int64_t cx = card.x, cy = card.y, cw = card.w;
  return CardLayout{card, Rect{cx, cy, cw, kOpenerHeight}, Rect{cx + 10, cy + 192, 62, 26},
                    Rect{cx + 78, cy + 190, std::max<int64_t>(cw - 88, 0), 26}};
}

CardGrid cardGridFor(int64_t w) {
  CardGrid g;
  g.columns = std::clamp<int64_t>((w - 36) / 225, 2, 6);
  // This is w less two margins of 18 and the columns - 1 gaps, rearranged: 36 - 14 = 22. For w =
  // 1000 there are 4 columns and cards of (1000 - 56 - 22) / 4 = 230. Very narrow pages can give a
  // width of zero or less, which renderCardFace answers with an empty picture.
  g.cardW = (w - kCardGap * g.columns - 22) / g.columns;
  return g;
}

Rect cardRect(const CardGrid& grid, int64_t x, int64_t y, size_t index, int64_t scrollY) {
  // The cap keeps the row's product within 64 bits; the saturating sums below do the same for
  // extreme page positions and scrolls. With 4 columns, index 5 is row 1, column 1.
  const auto i = static_cast<int64_t>(std::min<size_t>(index, INT32_MAX));
  const int64_t row = i / grid.columns, col = i % grid.columns;
  const int64_t left = saturatingAdd(x, kGridMargin + col * (grid.cardW + kCardGap));
  const int64_t top = saturatingSub(saturatingAdd(y, kGridTop + row * kRowPitch), scrollY);
  return Rect{left, top, grid.cardW, kCardHeight};
}

int64_t maxGridScroll(const CardGrid& grid, size_t count, int64_t h) {
  if (count == 0) return 0;
  const auto n = static_cast<int64_t>(std::min<size_t>(count, INT32_MAX));
  // Rounds up so that a partly filled row counts. Ten cards in 4 columns make 3 rows, whose
  // content ends at 60 + 720 - 14 + 18 = 784; a page 600 high then scrolls by 184.
  const int64_t rows = (n + grid.columns - 1) / grid.columns;
  // The last card's bottom, and 18 pixels of margin below it, reach the page's bottom.
  const int64_t contentBottom = kGridTop + rows * kRowPitch - kCardGap + kGridMargin;
  return std::max<int64_t>(0, contentBottom - h);
}

std::string displayText(std::string_view text, size_t maxCodePoints) {
  std::string out;
  out.reserve(std::min(text.size(), maxCodePoints * 4));
  size_t count = 0;
  bool afterSpace = false;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const int32_t cp = decodeUtf8(text, i, len);
    const bool space = cp == ' ' || isControl(cp);
    if (!(space && afterSpace)) {  // a run of blanks and controls shows as one space
      // Checked before a character is added, so a text of exactly maxCodePoints gets no dots. The
      // dots come on top of the limit.
      if (count == maxCodePoints) {
        out += "...";
        break;
      }
      if (cp < 0) {
        appendUtf8(out, 0xFFFD);
      } else if (space) {
        out.push_back(' ');
      } else {
        out.append(text.substr(i, len));
      }
      ++count;
    }
    afterSpace = space;
    i += len;
  }
  return out;
}

CardText layoutCardText(FontManager& fm, const CommunityCrosshair& item, int64_t cardW) {
  const int64_t room = cardW - 2 * kTextInset;
  CardText t;
  t.name = truncateText(fm, shown(item.name, kNameCodePoints), 12, true, room);
  t.byline = truncateText(fm,
                          "by " + shown(item.author, kAuthorCodePoints) + " \u2022 " +
                              shown(item.shareCode, kCodeCodePoints),
                          10, false, room);

  const std::string desc = shown(item.description, kDescriptionCodePoints);
  if (!desc.empty()) {
    // A single word wider than the card is wrapped as it is; it is shortened here.
    for (const std::string& line : wrapTextLines(fm, desc, 10, room, 2)) {
      t.desc.push_back(truncateText(fm, line, 10, false, room));
    }
    // Taken from the whole description, so a second line that starts with a word of the other
    // direction still runs like the first.
    t.descDirection = paragraphDirection(desc);
  }

  const std::string tag = gameBadge(shown(item.gameTag, kTagCodePoints));
  if (!tag.empty()) {
    // The badge keeps clear of the card's left text margin.
    t.tag = truncateText(fm, tag, 9, true, cardW - kTextInset - 22);
    t.tagW = fm.measureStyled(t.tag, 9, true).w;
  }
  return t;
}

CommunityCards& cardsFor(std::shared_ptr<CommunityCards>& cache, uint64_t listGen, int64_t cardW,
                         size_t count) {
  if (!cache) cache = std::make_shared<CommunityCards>();
  CommunityCards& c = *cache;
  if (c.listGen != listGen || c.cardW != cardW) {
    c.entries.clear();
    c.listGen = listGen;
    c.cardW = cardW;
  }
  // A changed count alone keeps the entries already laid out, so appended cards don't cost the
  // earlier ones their texts and faces. Resizing can move entries, so hold no reference to one
  // across calls.
  c.entries.resize(count);
  return c;
}

RgbaImage renderCardFace(CrosshairRenderer& renderer, const Ui& ui, const CommunityCrosshair& item,
                         const CardText& text, int64_t cardW) {
  if (cardW <= 0) return RgbaImage();
  RgbaImage img(cardW, kCardHeight);
  const RgbaView view = img.view();
  const Ui on{view, ui.fm, ui.in, ui.anim};
  // The page colour fills the corners outside the rounded body, because the finished face is
  // copied to the page byte for byte, without blending.
  fillRectBlend(view, 0, 0, cardW, kCardHeight, ColorAppBg);
  fillRoundedRect(view, 0, 0, cardW, kCardHeight, 12, ColorCardBg);

  const int64_t pw = cardW - 16;
  if (pw > 0) {
    drawCrosshairPreviewBg(on, Rect{8, 8, pw, kPreviewHeight}, 8);
    // The crosshair stays within its backdrop.
    renderer.drawCrosshair(view.sub(Bounds{{8, 8}, {8 + pw, 8 + kPreviewHeight}}),
                           item.parsedConfig, 8 + pw / 2, 8 + kPreviewHeight / 2, 1);
  }

  if (!text.tag.empty()) {
    // The badge has 5 pixels on each side of the tag and ends 12 before the card's right edge.
    const Rect badge{cardW - text.tagW - 22, 14, text.tagW + 10, 16};
    fillRoundedRect(view, badge.x, badge.y, badge.w, badge.h, 5, Color{0, 0, 0, 140});
    ui.fm.drawTextCentered(view, text.tag, 9, true, badge.x, badge.y, badge.w, badge.h,
                           ColorTextMuted);
  }
  ui.fm.drawTextMidY(view, text.name, 12, true, kTextInset, 107, ColorText);
  ui.fm.drawTextMidY(view, text.byline, 10, false, kTextInset, 125, ColorTextDim);
  if (text.desc.empty()) {
    ui.fm.drawTextMidY(view, "No description", 10, false, kTextInset, 146, ColorNoDescription);
  }
  for (size_t k = 0; k < text.desc.size(); ++k) {
    ui.fm.drawTextMidY(view, text.desc[k], 10, false, kTextInset,
                       146 + 14 * static_cast<int64_t>(k), ColorTextMuted, text.descDirection);
  }
  return img;
}

}  // namespace pinmark
