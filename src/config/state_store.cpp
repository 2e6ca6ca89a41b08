// Loading with a fallback, serialised saving, and keeping an unreadable state file.
#include "config/state_store.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "base/file_path.h"
#include "base/local_time.h"
#include "config/state_file.h"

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
void removeStaleTempFiles(const std::filesystem::path& path) {
  const std::string prefix = "." + pathToUtf8(path.filename()) + ".tmp-";
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  const auto cutoff = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = pathToUtf8(it->path().filename());
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto written = it->last_write_time(fileEc);
    if (!fileEc && written < cutoff) std::filesystem::remove(it->path(), fileEc);
  }
}

}  // namespace

StateStore::StateStore(std::filesystem::path path, LogFn log, ClockFn clock)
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
  std::error_code ec;
  const auto st = std::filesystem::symlink_status(path_, ec);
  if (st.type() == std::filesystem::file_type::not_found) return Status::success();  // gone already
  if (std::filesystem::is_directory(st))
    return Status::success();  // nothing a save could overwrite

  const std::string stem = pathToUtf8(path_.filename()) + ".broken-" +
                           timestampText(clock_ ? clock_() : std::time(nullptr));
  for (int n = 0; n < 1000; ++n) {
    std::string name = stem;
    if (n > 0) name += "-" + std::to_string(n);
    const std::filesystem::path candidate = path_.parent_path() / pathFromUtf8(name);
    if (std::filesystem::symlink_status(candidate, ec).type() !=
        std::filesystem::file_type::not_found) {
      continue;
    }
    std::filesystem::rename(path_, candidate, ec);
    if (ec) {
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
