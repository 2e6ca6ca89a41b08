/*
 * Walks up from a directory to the nearest existing ancestor, then makes the missing ones from the
 * top down, stopping at the first error.
 */
#include "platform/create_directories.h"

#include "platform/file_system.h"

namespace pinmark {

std::error_code createDirectoriesWith(
    const FilePath& dir, const std::function<std::error_code(const FilePath&)>& makeOne) {
  const FileStatus s = fileStatus(dir);
  if (s.type == FileType::kDirectory) return {};
  if (s.type != FileType::kNotFound) {
    return s.error ? s.error : std::make_error_code(std::errc::not_a_directory);
  }
  const FilePath parent = dir.parent();
  // Ends the recursion at a root, which may be its own parent, and at a relative path's first
  // name, whose parent is empty.
  if (!parent.empty() && parent != dir) {
    if (std::error_code ec = createDirectoriesWith(parent, makeOne)) return ec;
  }
  const std::error_code ec = makeOne(dir);
  if (!ec) return {};
  // Another process may have made it meanwhile, or dir ended in "." or "..".
  return fileStatus(dir).type == FileType::kDirectory ? std::error_code() : ec;
}

}  // namespace pinmark
