// Search, game filter and sort order applied to the owner's list.
#include "editor/ops/own_list_filter.h"

#include <algorithm>
#include <string>

#include "api/catalog.h"
#include "base/text.h"

namespace pinmark {

namespace {

// Folds only the text, so the needle must have gone through upperAscii already; a lower-case
// letter in it would never match.
bool holds(std::string_view text, std::string_view foldedNeedle) {
  return upperAscii(text).find(foldedNeedle) != std::string::npos;
}

}  // namespace

void filterOwnList(std::vector<CommunityCrosshair>& items, std::string_view search,
                   std::string_view game, std::string_view sort) {
  const std::string needle = upperAscii(trimUnicodeSpace(search));
  // A search that trims to nothing keeps every item of the chosen game; otherwise a match in
  // either the name or the description is enough.
  std::erase_if(items, [&](const CommunityCrosshair& c) {
    if (game != kAnyGameFilter && c.gameTag != game) return true;
    return !needle.empty() && !holds(c.name, needle) && !holds(c.description, needle);
  });
  // A sort that findSort doesn't know falls back to Popular.
  const SortEntry* entry = findSort(sort);
  const SortOrder order = entry ? entry->order : SortOrder::Popular;
  std::stable_sort(items.begin(), items.end(),
                   [order](const CommunityCrosshair& a, const CommunityCrosshair& b) {
                     if (order == SortOrder::Popular && a.likesCount != b.likesCount)
                       return a.likesCount > b.likesCount;
                     if (order == SortOrder::Downloads && a.downloadsCount != b.downloadsCount)
                       return a.downloadsCount > b.downloadsCount;
                     // Equal counts, and any other order, put the higher id first: with 5 likes
                     // each, id 12 precedes id 10.
                     return a.id > b.id;
                   });
}

}  // namespace pinmark
