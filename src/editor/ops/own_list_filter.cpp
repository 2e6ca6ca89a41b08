// Search, game filter and sort order applied to the owner's list.
#include "editor/ops/own_list_filter.h"

#include <algorithm>
#include <string>

#include "api/catalog.h"
#include "base/text.h"

namespace pinmark {

namespace {

// The needle must arrive already upper-cased, since only the text is folded here.
bool holds(std::string_view text, std::string_view foldedNeedle) {
  return UpperAscii(text).find(foldedNeedle) != std::string::npos;
}

}  // namespace

void filterOwnList(std::vector<CommunityCrosshair>& items, std::string_view search,
                   std::string_view game, std::string_view sort) {
  // Trimming first turns a search of spaces alone into an empty needle, which the filter below
  // lets everything pass.
  const std::string needle = UpperAscii(TrimUnicodeSpace(search));
  std::erase_if(items, [&](const CommunityCrosshair& c) {
    if (game != kAnyGameFilter && c.GameTag != game) return true;
    return !needle.empty() && !holds(c.Name, needle) && !holds(c.Description, needle);
  });
  const SortEntry* entry = FindSort(sort);
  // A sort value missing from the catalog falls back to most liked first.
  const SortOrder order = entry ? entry->order : SortOrder::Popular;
  std::stable_sort(items.begin(), items.end(),
                   [order](const CommunityCrosshair& a, const CommunityCrosshair& b) {
                     // Equal counts fall through to the id: with 5 likes each, id 9 comes before
                     // id 7. Any order other than these two compares ids alone.
                     if (order == SortOrder::Popular && a.LikesCount != b.LikesCount)
                       return a.LikesCount > b.LikesCount;
                     if (order == SortOrder::Downloads && a.DownloadsCount != b.DownloadsCount)
                       return a.DownloadsCount > b.DownloadsCount;
                     return a.ID > b.ID;
                   });
}

}  // namespace pinmark
