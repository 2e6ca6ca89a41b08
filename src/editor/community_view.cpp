// The Community page below the header. The browser itself (cards, filters, likes, import)
// arrives with the community feature; until then the page is the bare window background.
#include "editor/editor.h"
#include "editor/frame_parts.h"

namespace pinmark {

bool drawCommunityView(Editor& /*ed*/, const Ui& /*ui*/, Rect /*area*/) {
  return false;
}

}  // namespace pinmark
