// Community page test helpers: crosshair records in the service's wire form, a handler for the
// loopback fake that answers the list, code and like requests, and where the page's controls
// are in a 960 x 620 window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_text.h"
#include "editor/community_layout.h"
#include "editor/page_layout.h"
#include "editor_test_support.h"
#include "header_geometry.h"

namespace pinmark::testing {

// One crosshair as the service sends it.
struct WireItem {
  int64_t id = 1;
  std::string name = "Dot";
  std::string author = "ana";
  std::string code = "KV-AAA111";
  std::string description;
  std::string gameTag = "general";
  std::string config = R"({"color":"#00ff88"})";  // a settings object
  int64_t likes = 0;
  bool likedByMe = false;
};

inline std::string wireString(std::string_view s) {
  std::string out;
  appendJsonString(out, s);
  return out;
}

inline std::string itemJson(const WireItem& it) {
  return "{\"id\":" + std::to_string(it.id) + ",\"share_code\":" + wireString(it.code) +
         ",\"user_id\":7,\"author\":" + wireString(it.author) + ",\"name\":" + wireString(it.name) +
         ",\"description\":" + wireString(it.description) +
         ",\"game_tag\":" + wireString(it.gameTag) + ",\"config\":" + it.config +
         ",\"likes_count\":" + std::to_string(it.likes) +
         ",\"downloads_count\":0,\"liked_by_me\":" + (it.likedByMe ? "true" : "false") + "}";
}

inline std::string itemsJson(const std::vector<WireItem>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ",";
    out += itemJson(items[i]);
  }
  return out + "]";
}

// A page of the Explore list.
inline std::string pageJson(const std::vector<WireItem>& items, int64_t page = 1) {
  return "{\"total\":" + std::to_string(items.size()) + ",\"page\":" + std::to_string(page) +
         ",\"limit\":24,\"items\":" + itemsJson(items) + "}";
}

// n crosshairs with ids from firstId, in a few styles, names "Cross <id>".
inline std::vector<WireItem> sampleItems(int64_t n, int64_t firstId = 1) {
  static const char* const kConfigs[] = {
      R"({"color":"#00ff88"})",
      R"({"color":"#ff4040","centerDot":true,"dotSize":3,"innerOffset":6})",
      (R"({"color":"#ffd000","outerShow":true,"outerOffset":14,"outerHorizLength":6,)"
       R"("outerVertLength":6})"),
      R"({"color":"#c084fc","rotation":45,"innerHorizLength":14,"innerVertLength":14})",
  };
  static const char* const kTags[] = {"valorant", "cs2", "apex", "general"};
  static const char* const kDescriptions[] = {
      "Tight gap for long range duels, outlined so it stays visible on bright maps.", "",
      "Classic plus with outer ticks.", "Rotated crosshair"};
  std::vector<WireItem> items;
  for (int64_t i = 0; i < n; ++i) {
    WireItem it;
    it.id = firstId + i;
    it.name = "Cross " + std::to_string(it.id);
    it.author = i % 2 == 0 ? "ana" : "marek";
    it.code = "KV-" + std::to_string(100000 + it.id);
    it.description = kDescriptions[i % 4];
    it.gameTag = kTags[i % 4];
    it.config = kConfigs[i % 4];
    it.likes = it.id * 3;
    it.likedByMe = i % 3 == 1;
    items.push_back(it);
  }
  return items;
}

// Hostile service texts: huge, unbroken, full of combining marks, controls or broken bytes.
inline std::vector<WireItem> hostileItems(int64_t n) {
  std::string combining;
  for (int i = 0; i < 5000; ++i)
    combining += "e\xCC\x81\xCC\x81\xCC\x81";
  const std::vector<std::string> texts = {
      std::string(200000, 'W'),
      combining,
      std::string(3000, '\n') + "line\r\nbreaks\tand\x01controls" + std::string(3000, '\n'),
      "broken \xFF\xFE\xC3 bytes " + std::string(5000, '\xE2'),
      std::string(30000, ' ') + "spaces" + std::string(30000, ' '),
      "\xE2\x80\x8B" + std::string(3000 * 3, '\0'),
  };
  std::vector<WireItem> items = sampleItems(n);
  for (int64_t i = 0; i < n; ++i) {
    WireItem& it = items[static_cast<size_t>(i)];
    const auto pick = [&](int64_t k) { return texts[static_cast<size_t>((i + k) % 6)]; };
    it.name = pick(0);
    it.author = pick(1);
    it.code = "KV-" + pick(2);
    it.description = pick(3) + " " + pick(4);
    it.gameTag = pick(5);
  }
  return items;
}

// The page's controls in a window 960 x 620 as the page lays them out (the page starts below
// the header).
struct CommunityGeometry {
  ToolbarLayout t;

  static Rect area() { return pageLayout(960, 620).page; }
  Point explore() const { return t.explore.center(); }
  Point myUploads() const { return t.uploads.center(); }
  Point gameButton() const { return t.gameButton.center(); }
  Point sortButton() const { return t.sortButton.center(); }
  Point gameRow(int64_t k) const { return gameMenuLayout(t).row(k).center(); }
  Point sortRow(int64_t k) const { return sortMenuLayout(t).row(k).center(); }
  // Card i of the grid, unscrolled: its rectangle, top-left corner, body and buttons.
  static Rect cardRectOf(int64_t i) {
    return cardRect(cardGridFor(area().w), area().x, area().y, static_cast<size_t>(i), 0);
  }
  static Point card(int64_t i) { return {cardRectOf(i).x, cardRectOf(i).y}; }
  static Point cardBody(int64_t i) { return cardLayout(cardRectOf(i)).opener.center(); }
  static Point likeButton(int64_t i) { return cardLayout(cardRectOf(i)).likeButton.center(); }
  static Point importButton(int64_t i) { return cardLayout(cardRectOf(i)).importButton.center(); }
};

// The toolbar's labels measured as the page measures them; items: the number listed.
inline CommunityGeometry communityGeometry(FontManager& fm,
                                           CommunityMode mode = CommunityMode::Explore,
                                           std::string_view gameLabel = "All Games",
                                           std::string_view sortLabel = "Most Liked",
                                           size_t items = 0) {
  ToolbarText text;
  text.exploreW = fm.measureStyled("Explore", 11, mode == CommunityMode::Explore).w;
  text.uploadsW = fm.measureStyled("My Uploads", 11, mode == CommunityMode::MyUploads).w;
  text.gameW = fm.measureStyled(gameLabel, 11, false).w;
  text.sortW = fm.measureStyled(sortLabel, 11, false).w;
  text.countW = fm.measureStyled(std::to_string(items), 11, false).w;
  return CommunityGeometry{toolbarLayout(text, CommunityGeometry::area())};
}

// Script lines that open the Community page and let its first fetch finish.
inline std::string openCommunity(FontManager& fm, bool signedIn = false) {
  return clickAt(headerGeometry(fm, 960, signedIn).communityTab) + "wait 50\n";
}

}  // namespace pinmark::testing
