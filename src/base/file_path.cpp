// Path text conversion and path joining on std::filesystem.
#include "base/file_path.h"

namespace pinmark {

namespace fs = std::filesystem;

std::string pathToUtf8(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

fs::path pathFromUtf8(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

fs::path joinPath(const fs::path& base, std::initializer_list<std::string_view> parts) {
  fs::path p = base;
  for (std::string_view part : parts)
    p /= pathFromUtf8(part);
  p = p.lexically_normal();
  // "dir/" normalises to "dir/": drop the trailing separator unless it is the root itself.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  if (p.empty()) p = ".";
  return p;
}

}  // namespace pinmark
