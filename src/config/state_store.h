// The state file as the running program uses it: loaded once with a fallback, saved from any
// thread one save at a time, and, when the load failed, the unreadable file moved aside
// before the first save would overwrite it.
#pragma once

#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "base/file_path.h"
#include "base/result.h"
#include "config/crosshair_config.h"
#include "platform/atomic_file.h"

namespace pinmark {

class StateStore {
 public:
  using LogFn = std::function<void(std::string_view line)>;
  using ClockFn = std::function<std::time_t()>;

  // log receives the store's log lines (without date prefix); clock gives the time used in
  // the name of a set-aside file (the current time when empty).
  explicit StateStore(FilePath path, LogFn log = {}, ClockFn clock = {});

  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // Loads the file, after removing temporary files that saves cut off an hour or more ago left
  // beside it. On failure logs "[Config] Warning: <error> (using defaults)", remembers
  // it, and returns defaultAppState() (signed out) instead of what was read.
  AppState load();

  // True when Load failed; the text is the warning line that was logged.
  bool loadFailed() const { return !loadWarning_.empty(); }
  const std::string& loadWarning() const { return loadWarning_; }

  // Saves the state; callable from any thread, saves run one at a time. The first save after
  // a failed load first renames the unreadable file to "<name>.broken-YYYYMMDD-HHMMSS" (local
  // time; "-1", "-2", ... appended when taken) and logs where it went; if that rename fails,
  // the save fails too and the old file stays. The caller keeps `state` unchanged during the
  // call (the editor's mutex does that for the shared record).
  Status save(const AppState& state, const AtomicWriteOptions& options = {});

  const FilePath& path() const { return path_; }

 private:
  Status setAsideBrokenFile();
  void log(std::string_view line) const;

  const FilePath path_;
  const LogFn log_;
  const ClockFn clock_;
  std::mutex saveMutex_;
  std::string loadWarning_;
  bool brokenFilePending_ = false;  // guarded by saveMutex_
};

}  // namespace pinmark
