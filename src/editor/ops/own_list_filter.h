// The owner's list ("My Uploads") as the Community page's controls ask for it: the service
// sends all of the owner's crosshairs, and the search text, the game filter and the sort order
// are applied here, so that what the controls show is what the list shows.
#pragma once

#include <string_view>
#include <vector>

#include "api/records.h"

namespace pinmark {

// Keeps the crosshairs whose name or description holds search (letter case of ASCII letters
// ignored; blank search keeps all) and whose game is game (kAnyGameFilter keeps all), in the
// order of sort (a kSortCatalog value: most liked, newest (highest id) or most imported first;
// ties newest first).
void filterOwnList(std::vector<CommunityCrosshair>& items, std::string_view search,
                   std::string_view game, std::string_view sort);

}  // namespace pinmark
