// Crash-safe replacement of a whole file: the new bytes go to a temporary file in the same
// directory, are flushed to the disk and then renamed over the old file in one step, so a
// reader sees either the old or the new contents, never a mix or a truncated file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/file_path.h"
#include "base/result.h"

namespace pinmark {

struct AtomicWriteOptions {
  // Called after the temporary file has been written, flushed and closed, just before it
  // replaces the target. A failure aborts the write like a failing system call would: the
  // temporary file is removed and the target keeps its old contents. Tests use it to cut a
  // save short.
  std::function<Status(const FilePath& tempFile)> beforeReplace;
};

// Replaces (or creates) the file at path with bytes. A new file gets the permission bits
// 0644 on POSIX; a replaced file keeps the permission bits it had. On any failure the old
// file is left intact, the temporary file is removed, and the error names the step and path.
Status writeFileAtomically(const FilePath& path, std::string_view bytes,
                           const AtomicWriteOptions& options = {});

}  // namespace pinmark
