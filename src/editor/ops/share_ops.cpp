// Publishing the live crosshair. Being built.
#include "editor/ops/share_ops.h"

#include "editor/editor.h"

namespace pinmark {

void submitShare(Editor& /*ed*/) {}

}  // namespace pinmark
