// The Community page's service work: the list fetch (and further pages), the search box's
// search-or-import rule, importing a community crosshair into the own presets, and the like
// toggle. Everything runs on the editor's thread and starts its requests as background tasks.
#pragma once

#include <cstdint>

#include "api/records.h"

namespace pinmark {

class Editor;

// Refreshes commItems for the current mode, search, game and sort in a background task; nothing
// while a fetch runs already.
void startCommunityFetch(Editor& ed);
// Fetches the next page of the Explore list and appends what it holds beyond the crosshairs
// already listed, when the service may have more and no other fetch runs. A reply for a list that
// has since been replaced is dropped.
void startCommunityMorePage(Editor& ed);
// Enter in the search field and the header's Import button: a CS2 or Valorant code becomes an
// own preset at once; a share code ("KV-" and at least three more characters once trimmed, in
// any case) is looked up and imported; any other text returns the grid to its top and fetches
// the list for it.
void searchOrImportCode(Editor& ed);
// Makes the crosshair the active own preset under its name (replacing an own preset of that
// name), refreshes the sliders, toasts, saves and counts the import on the service.
void applyImportedCrosshair(Editor& ed, const CommunityCrosshair& item);
// The like button of a card (index: its place in commItems) or of the detail dialog. Signed
// out it opens the account dialog instead; the counts change only when the reply arrives.
void toggleLike(Editor& ed, int64_t id, int64_t index);

}  // namespace pinmark
