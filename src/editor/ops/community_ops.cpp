// The Community page's service work. Being built.
#include "editor/ops/community_ops.h"

#include "editor/editor.h"

namespace pinmark {

void fetchCommunity(Editor& /*ed*/) {}
void startCommunityFetch(Editor& /*ed*/) {}
void searchOrImportCode(Editor& /*ed*/) {}
void applyImportedCrosshair(Editor& /*ed*/, const CommunityCrosshair& /*item*/) {}
void toggleLike(Editor& /*ed*/, int64_t /*id*/, int64_t /*index*/) {}

}  // namespace pinmark
