// Publishing the live crosshair to the community from the share dialog.
#pragma once

namespace pinmark {

class Editor;

// Validates the share dialog's name and starts the publish request;
// on success the crosshair also becomes an own preset linked to its cloud copy.
void submitShare(Editor& ed);

}  // namespace pinmark
