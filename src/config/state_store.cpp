// Loading with a fallback, serialised saving, and keeping an unreadable state file.
#include "config/state_store.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_path.h"
#include "base/local_time.h"
#include "config/state_file.h"
#include "platform/file_system.h"

namespace pinmark {

namespace {

// "YYYYMMDD-HHMMSS"
std::string timestampText(std::time_t t) {
  const std::tm tm = localTime(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// Removes temporary files of saves that were cut off (the process ended between creating and
// renaming them). Only files an hour old are taken, so a save running right now in another
// process keeps its file.
void removeStaleTempFiles(const FilePath& path) {
  const std::string prefix = "." + path.fileName() + ".tmp-";
  FilePath dir = path.parent();
  if (dir.empty()) dir = ".";
  std::vector<std::string> names;
  (void)listDirectory(dir, names);  // whatever could be listed
  const auto cutoff = std::chrono::system_clock::now() - std::chrono::hours(1);
  for (const std::string& name : names) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const FilePath file = dir / name;
    const FileStatus st = fileStatus(file);
    if (st.type == FileType::kRegular && st.modified < cutoff) (void)removePath(file);
  }
}

}  // namespace

StateStore::StateStore(FilePath path, LogFn log, ClockFn clock)
    : path_(std::move(path)), log_(std::move(log)), clock_(std::move(clock)) {}

void StateStore::log(std::string_view line) const {
  if (log_) log_(line);
}

AppState StateStore::load() {
  removeStaleTempFiles(path_);
  LoadResult r = loadAppState(path_);
  std::lock_guard lock(saveMutex_);
  if (r.status.ok()) {
    loadWarning_.clear();
    brokenFilePending_ = false;
    return std::move(r.state);
  }
  loadWarning_ = "[Config] Warning: " + r.status.error() + " (using defaults)";
  brokenFilePending_ = true;
  log(loadWarning_);
  return defaultAppState();
}

Status StateStore::setAsideBrokenFile() {
  const FileType type = linkStatus(path_).type;
  if (type == FileType::kNotFound) return Status::success();   // gone already
  if (type == FileType::kDirectory) return Status::success();  // nothing a save could overwrite

  const std::string stem =
      path_.fileName() + ".broken-" + timestampText(clock_ ? clock_() : std::time(nullptr));
  for (int n = 0; n < 1000; ++n) {
    std::string name = stem;
    if (n > 0) name += "-" + std::to_string(n);
    const FilePath candidate = path_.parent() / name;
    if (linkStatus(candidate).type != FileType::kNotFound) continue;
    if (const std::error_code ec = renamePath(path_, candidate)) {
      return Status::fail("keep unreadable " + pathToUtf8(path_) + " as " + pathToUtf8(candidate) +
                          ": " + ec.message());
    }
    log("[Config] The unreadable state file was kept as " + pathToUtf8(candidate));
    return Status::success();
  }
  return Status::fail("keep unreadable " + pathToUtf8(path_) + ": no free name beside it");
}

Status StateStore::save(const AppState& state, const AtomicWriteOptions& options) {
  std::lock_guard lock(saveMutex_);
  if (brokenFilePending_) {
    Status aside = setAsideBrokenFile();
    if (!aside.ok()) return aside;
    brokenFilePending_ = false;
  }
  return saveAppState(path_, state, options);
}

}  // namespace pinmark
