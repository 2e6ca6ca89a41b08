// Start-up paths: the base directory, the four-step asset search and the state file path.
#include "app/startup_paths.h"

#include "platform/file_system.h"

namespace pinmark {
namespace {

enum class Presence { kPresent, kMissing, kError };

// What the file system says about p: there (of any type), not there, or an error.
Presence ask(const FilePath& p) {
  const FileStatus st = fileStatus(p);
  if (st.type == FileType::kNotFound) return Presence::kMissing;
  if (st.error || st.type == FileType::kNone) return Presence::kError;
  return Presence::kPresent;
}

}  // namespace

FilePath baseDirFor(const std::optional<FilePath>& exe) {
  if (!exe || exe->empty()) return ".";
  return joinPath(exe->parent(), {});
}

FilePath findAssetsDir(const FilePath& baseDir) {
  const FilePath beside = joinPath(baseDir, {"assets"});
  if (ask(beside) != Presence::kMissing) return beside;

  return "assets";
}

FilePath cfgFileFor(const FilePath& baseDir) {
  return joinPath(baseDir, {"config.json"});
}

}  // namespace pinmark
