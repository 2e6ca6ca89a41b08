// The community's shared vocabulary: the game tags a crosshair may carry, with the labels and
// badges the editor shows for them, and the orders a list may be sorted in. The editor, the
// service client and pinmark-server all read them from here, as do the server's error texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pinmark {

struct GameEntry {
  std::string_view tag;    // the wire value ("game_tag", the "game" filter)
  std::string_view label;  // on buttons and menu rows
  std::string_view badge;  // on the tag badges of cards and dialogs
  bool generic = false;    // fits every game: the filter menu lists it after the games
};

// In the order the share dialog offers them and the server's texts name them.
inline constexpr std::array<GameEntry, 4> kGameCatalog{{
    {"general", "General", "GENERAL", true},
    {"valorant", "Valorant", "VALORANT", false},
    {"cs2", "CS2", "CS2", false},
    {"apex", "Apex", "APEX", false},
}};

// The tag of a crosshair sent without one.
inline constexpr std::string_view kDefaultGameTag = kGameCatalog[0].tag;
// The game filter that matches every tag, and its label.
inline constexpr std::string_view kAnyGameFilter = "all";
inline constexpr std::string_view kAnyGameLabel = "All Games";

enum class SortOrder { Popular, Newest, Downloads };

struct SortEntry {
  std::string_view value;  // the wire value (the "sort" query)
  std::string_view label;  // on the sort button and its menu rows
  SortOrder order;
};

// In menu order; the first is the default.
inline constexpr std::array<SortEntry, 3> kSortCatalog{{
    {"popular", "Most Liked", SortOrder::Popular},
    {"newest", "Newest", SortOrder::Newest},
    {"downloads", "Most Imported", SortOrder::Downloads},
}};

// The entry of a tag or sort value, or null for one not listed.
const GameEntry* findGame(std::string_view tag);
const SortEntry* findSort(std::string_view value);

// The badge shown for a tag: the catalog's, or for a tag this build does not know, the tag
// with its ASCII letters upper-cased.
std::string gameBadge(std::string_view tag);

// The texts refusing a value not listed, naming the values that are.
std::string unknownGameTagText();     // a crosshair's "game_tag"
std::string unknownGameFilterText();  // the "game" filter, which also takes kAnyGameFilter
std::string unknownSortText();        // the "sort" query

}  // namespace pinmark
