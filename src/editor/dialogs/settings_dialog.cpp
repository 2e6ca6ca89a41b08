// Being built: the dialog's content.
#include "editor/dialogs/dialog_parts.h"
#include "editor/editor.h"

namespace pinmark {

void drawSettingsDialog(Editor& /*ed*/, const Ui& /*ui*/, int64_t /*mx*/, int64_t /*my*/) {}

}  // namespace pinmark
