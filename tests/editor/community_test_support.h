// Community page test helpers: crosshair records in the service's wire form, a handler for the
// loopback fake that answers the list, code and like requests, and where the page's controls
// are in a 960 x 620 window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_text.h"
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
  AppendJsonString(out, s);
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

// The page's controls in a window 960 wide (the page starts at y = 54).
struct CommunityGeometry {
  int64_t w = 960, h = 620;
  int64_t e = 0, m = 0;  // widths of "Explore" and "My Uploads" as drawn (bold when active)
  int64_t g = 0, s = 0;  // widths of the current game and sort labels

  static constexpr int64_t kTop = 54;
  Point explore() const { return {21 + (e + 20) / 2, kTop + 22}; }
  Point myUploads() const { return {e + 43 + (m + 20) / 2, kTop + 22}; }
  int64_t gameX() const { return e + m + 78; }
  Point gameButton() const { return {gameX() + 20, kTop + 22}; }
  Point sortButton() const { return {w - s - 56 + 19, kTop + 22}; }
  Point gameRow(int64_t k) const { return {gameX() + 60, kTop + 48 + 30 * k + 14}; }
  Point sortRow(int64_t k) const { return {w - 165 + 60, kTop + 48 + 30 * k + 14}; }
  // Card i of a 4-column grid of 220-pixel cards, unscrolled: its top-left corner.
  static Point card(int64_t i) { return {18 + (i % 4) * 234, kTop + 60 + (i / 4) * 240}; }
  static Point cardBody(int64_t i) { return {card(i).X + 110, card(i).Y + 60}; }
  static Point likeButton(int64_t i) { return {card(i).X + 40, card(i).Y + 205}; }
  static Point importButton(int64_t i) { return {card(i).X + 150, card(i).Y + 203}; }
};

inline CommunityGeometry communityGeometry(FontManager& fm, int mode = 0,
                                           std::string_view gameLabel = "All Games",
                                           std::string_view sortLabel = "Most Liked") {
  CommunityGeometry c;
  c.e = fm.MeasureStyled("Explore", 11, mode == 0).w;
  c.m = fm.MeasureStyled("My Uploads", 11, mode == 1).w;
  c.g = fm.MeasureStyled(gameLabel, 11, false).w;
  c.s = fm.MeasureStyled(sortLabel, 11, false).w;
  return c;
}

// Script lines that open the Community page and let its first fetch finish.
inline std::string openCommunity(FontManager& fm, bool signedIn = false) {
  return clickAt(headerGeometry(fm, 960, signedIn).communityTab) + "wait 50\n";
}

}  // namespace pinmark::testing
