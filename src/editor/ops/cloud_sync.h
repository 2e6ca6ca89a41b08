// Cloud backup of the user's own presets: the download that merges the account's crosshairs
// into the own presets, and the debounced upload after each change of an own preset.
//
// Edits of an own preset are stored in it at once, signed in or not; only the upload needs a
// token. One upload per preset runs at a time: a change made while that preset's upload (or
// creation) is under way is sent when it ends, with the latest settings, as an update of the
// cloud id the creation returned (or as a new creation if it failed). Presets with changes not
// yet uploaded keep their local settings when a download brings a namesake, and are uploaded
// again. Deleting and renaming retarget or drop what is pending for the old name; a cloud copy
// created for a preset deleted meanwhile is deleted again, and a download skips copies whose
// deletion has not reached the service yet. An update answered 404 forgets the cloud id, so
// the next change creates a new copy.
//
// All functions run on the editor's thread. Background work goes through the editor's task
// runner and hands its results back through the editor's result queue.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "base/clock.h"
#include "config/crosshair_config.h"
#include "editor/preset_store.h"

namespace pinmark {

class Editor;

// The upload waits this long after the last change.
inline constexpr Clock::Duration kCloudUploadDelay = std::chrono::milliseconds(800);
// How long the host lets flushCloudSync wait at quit.
inline constexpr Clock::Duration kCloudFlushLimit = std::chrono::seconds(3);

// The download as a background task: nothing while signed out; a failure changes nothing; a list
// that arrives for a sign-in that has ended since is dropped.
void startCloudDownload(Editor& ed);

// The active crosshair changed (the preset store's event). When its own preset took new
// settings, that preset is marked unsent and, signed in, uploaded kCloudUploadDelay after the last
// change; an own preset that has no cloud copy yet is uploaded the same way when it becomes the
// active one. A pending upload of another preset is dropped; that preset keeps its unsent change,
// which goes with its next upload.
void cloudCrosshairChanged(Editor& ed, const CrosshairChange& change);

// A preset just created from the header (already in customPresets): uploads it now as a new
// private crosshair when signed in. When the result is known the toast says
// "Saved \"NAME\" to Cloud", or "Cloud backup failed: " and the service's error.
void uploadNewPreset(Editor& ed, const std::string& name);

// A preset was deleted locally (removed from customPresets and cloudIds; cloudId is the id it
// had, 0 if none): drops what is pending for it and deletes its cloud copy, now when signed in,
// else once signed in again (in this run).
void cloudPresetDeleted(Editor& ed, const std::string& name, int64_t cloudId);

// A preset was renamed locally (settings and cloud id already moved to newName; oldName may be
// a built-in preset): what is pending or running for oldName now belongs to newName, and,
// signed in, the cloud copy is renamed (or created) now.
void cloudPresetRenamed(Editor& ed, const std::string& oldName, const std::string& newName);

// Signed out: the pending debounced upload is dropped (its preset keeps its unsent change, which
// goes up after the next sign-in).
void cloudSignedOut(Editor& ed);

// At quit, on the editor's thread: sends every unsent change and pending deletion at once and
// waits until they and the uploads already running have ended, at most until `deadline` on the
// editor's task runner clock, running the results they hand back meanwhile (an upload may start
// another). True when nothing was left running. Needs a runner that runs tasks on its own (with a
// manual runner, drive it from another thread).
bool flushCloudSync(Editor& ed, Clock::TimePoint deadline);
bool flushCloudSync(Editor& ed, Clock::Duration limit);

}  // namespace pinmark
