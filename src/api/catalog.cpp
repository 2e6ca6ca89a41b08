// Look-ups in the game and sort catalog, and the texts naming its values.
#include "api/catalog.h"

#include <vector>

namespace pinmark {

namespace {

// "a, b or c"
std::string spokenList(const std::vector<std::string_view>& values) {
  std::string out;
  for (size_t k = 0; k < values.size(); ++k) {
    // The separator goes before each value except the first, and the last one gets " or ". With
    // three values, k = 1 adds ", " and k = 2 adds " or ", giving "a, b or c". A single value
    // stands alone.
    if (k > 0) out += k + 1 == values.size() ? " or " : ", ";
    out += values[k];
  }
  return out;
}

std::vector<std::string_view> gameTags() {
  std::vector<std::string_view> tags;
  for (const GameEntry& g : kGameCatalog)
    tags.push_back(g.tag);
  return tags;
}

}  // namespace

const GameEntry* findGame(std::string_view tag) {
  for (const GameEntry& g : kGameCatalog) {
    // The match is exact, so "CS2" does not find "cs2". The pointer refers to the constant catalog
    // and stays valid for the whole run.
    if (g.tag == tag) return &g;
  }
  return nullptr;
}

const SortEntry* findSort(std::string_view value) {
  for (const SortEntry& s : kSortCatalog) {
    if (s.value == value) return &s;
  }
  return nullptr;
}

std::string gameBadge(std::string_view tag) {
  if (const GameEntry* g = findGame(tag)) return std::string(g->badge);
  std::string out(tag);
  for (char& c : out) {
    // Only a to z change, whatever the locale, so digits and the bytes of UTF-8 letters pass
    // through.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string unknownGameTagText() {
  return "Unknown game tag. Use " + spokenList(gameTags()) + ".";
}

std::string unknownGameFilterText() {
  // The catalog does not hold this value, so it is put in front by hand.
  std::vector<std::string_view> values{kAnyGameFilter};
  for (std::string_view t : gameTags())
    values.push_back(t);
  return "Unknown game filter. Use " + spokenList(values) + ".";
}

std::string unknownSortText() {
  std::vector<std::string_view> values;
  for (const SortEntry& s : kSortCatalog)
    values.push_back(s.value);
  return "Unknown sort order. Use " + spokenList(values) + ".";
}

}  // namespace pinmark
