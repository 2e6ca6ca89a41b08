// The bookkeeping of the cloud backup of own presets, held by the Editor in `cloudSync` (editor's
// thread only): one record per preset with changes the cloud has not seen
// (or an upload under way), the one pending debounced upload, cloud copies still to delete,
// and the count of cloud requests under way that a flush at quit waits for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/timer_handle.h"

namespace pinmark {

// One own preset as the cloud backup sees it. Tasks hold a record rather than a name, so a
// rename made while its upload runs moves the upload along, and a deletion is seen as one.
struct CloudPresetSync {
  std::string name;      // the preset's current name
  bool deleted = false;  // deleted locally: nothing more is stored or sent for it

  // Each change of the stored settings or of the name counts one; `uploaded` is the count the
  // cloud copy is known to hold, so the preset has unsent changes while they differ.
  uint64_t changes = 0;
  uint64_t uploaded = 0;

  bool running = false;   // an upload task for this preset is under way
  uint64_t sending = 0;   // the change count that upload carries
  bool again = false;     // upload once more when the running one ends (newer changes came)
  bool announce = false;  // a creation from the header: its result is shown in the toast

  [[nodiscard]] bool dirty() const { return changes != uploaded; }
};

class CloudSync {
 public:
  // Records by current preset name. Presets without a record have no unsent change.
  std::map<std::string, std::shared_ptr<CloudPresetSync>> presets;

  // The one pending debounced upload (cancelled when another change or a flush comes first).
  TimerHandle syncTimer;
  std::shared_ptr<CloudPresetSync> timerTarget;
  // Counts the timers started and dropped: a timer's result runs only while it is the current one.
  uint64_t timerGeneration = 0;

  // Cloud ids of presets deleted locally whose cloud copy is not known to be gone yet, each
  // with whether a delete request is under way. A download skips them.
  std::map<int64_t, bool> doomedIds;

  // Upload and delete tasks under way (until their results have run); a flush waits until none
  // is left.
  int64_t inFlight = 0;
};

}  // namespace pinmark
