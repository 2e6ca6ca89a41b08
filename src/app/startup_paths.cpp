// Start-up paths: the base directory, the four-step asset search and the state file path.
#include "app/startup_paths.h"

#include <system_error>

#include "base/file_path.h"

namespace pinmark {
namespace {

namespace fs = std::filesystem;

enum class Presence { kPresent, kMissing, kError };

// What the file system says about p: there (of any type), not there, or an error.
Presence ask(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (st.type() == fs::file_type::not_found) return Presence::kMissing;
  if (ec || st.type() == fs::file_type::none) return Presence::kError;
  return Presence::kPresent;
}

}  // namespace

fs::path baseDirFor(const std::optional<fs::path>& exe) {
  if (!exe || exe->empty()) return ".";
  return joinPath(exe->parent_path(), {});
}

fs::path findAssetsDir(const fs::path& baseDir) {
  const fs::path beside = joinPath(baseDir, {"assets"});
  if (ask(beside) != Presence::kMissing) return beside;

  return fs::path("assets");
}

fs::path cfgFileFor(const fs::path& baseDir) {
  return joinPath(baseDir, {"config.json"});
}

}  // namespace pinmark
