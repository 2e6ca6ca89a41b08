// The cloud-sync steps shared by the editor-facing requests, the download and the tasks: starting
// an upload or a cloud deletion, and the count of tasks under way. All on the editor's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/ops/cloud_sync_state.h"

namespace pinmark {

class Editor;

// The preset's record, made (with no unsent change) when it has none.
std::shared_ptr<CloudPresetSync> cloudRecord(Editor& ed, const std::string& name);

// Makes sure the preset's latest settings and name reach the cloud: starts an upload task when
// signed in and the preset has unsent changes or no cloud copy yet; while one of its uploads
// runs, asks for another once it ends (if newer changes came).
void requestUpload(Editor& ed, const std::shared_ptr<CloudPresetSync>& rec);

// Marks the cloud copy `id` for deletion and, signed in, starts the delete request unless one
// is under way. Ids below 1 are ignored.
void requestCloudDelete(Editor& ed, int64_t id);

// Bookkeeping of tasks under way, for the flush at quit.
void cloudTaskStarted(CloudSync& cs);
void cloudTaskEnded(CloudSync& cs);

// Keeps State.unsentPresets (saved in the state file) equal to the presets with unsent changes;
// asks for a save when it changed.
void storeUnsentMarks(Editor& ed);

// After loading: the presets the state file marks as unsent get a record with one unsent change.
void restoreUnsentMarks(Editor& ed);

// The cloud id stored for the name; 0 when none.
int64_t storedCloudId(const Editor& ed, const std::string& name);

}  // namespace pinmark
