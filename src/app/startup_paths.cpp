// Start-up paths: the base directory, the four-step asset search and the state file path.
#include "app/startup_paths.h"

#include <system_error>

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

fs::path joinPath(const fs::path& base, std::initializer_list<std::string_view> parts) {
  fs::path p = base;
  for (std::string_view part : parts)
    p /= fs::path(part);
  p = p.lexically_normal();
  // "dir/" normalises to "dir/": drop the trailing separator unless it is the root itself.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  if (p.empty()) p = ".";
  return p;
}

fs::path baseDirFor(const std::optional<fs::path>& exe) {
  if (!exe || exe->empty()) return ".";
  return joinPath(exe->parent_path(), {});
}

fs::path findAssetsDir(const fs::path& baseDir, const fs::path& currentDir) {
  const fs::path beside = joinPath(baseDir, {"assets"});
  if (ask(beside) != Presence::kMissing) return beside;

  const fs::path nested = joinPath(baseDir, {"client-go", "assets"});
  if (ask(nested) == Presence::kPresent) return nested;

  if (ask(joinPath(currentDir, {"assets"})) == Presence::kPresent) return fs::path("assets");

  return joinPath(fs::path(), {"client-go", "assets"});
}

fs::path cfgFileFor(const fs::path& baseDir) {
  return joinPath(baseDir, {"config.json"});
}

}  // namespace pinmark
