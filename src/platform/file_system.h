// The file system operations the program uses, on FilePath (UTF-8) and with errno-style error
// codes (std::generic_category) on every platform, so that messages read the same everywhere.
// Windows goes through the wide-character API, converting at the call.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_path.h"

namespace pinmark {

enum class FileType {
  kNone,      // the system could not tell (see the error)
  kNotFound,  // nothing there, or a path through a file
  kRegular,
  kDirectory,
  kSymlink,  // only from linkStatus
  kOther,    // devices, pipes, sockets
};

struct FileStatus {
  FileType type = FileType::kNone;
  // Set whenever the system call failed, also for a missing file (no_such_file_or_directory,
  // or not_a_directory for a path through a file).
  std::error_code error;
  uint64_t size = 0;  // for regular files
  std::chrono::system_clock::time_point modified{};
};

// What is at path, symbolic links followed.
FileStatus fileStatus(const FilePath& path);

// The same without following a symbolic link at path itself.
FileStatus linkStatus(const FilePath& path);

// Whether something is at path; false when the system cannot tell.
inline bool pathExists(const FilePath& path) {
  const FileType t = fileStatus(path).type;
  return t != FileType::kNone && t != FileType::kNotFound;
}

inline bool isRegularFile(const FilePath& path) {
  return fileStatus(path).type == FileType::kRegular;
}

// The names in a directory ("." and ".." left out), in the system's order.
std::error_code listDirectory(const FilePath& dir, std::vector<std::string>& names);

// Creates dir and the missing directories above it; an existing directory is fine.
std::error_code createDirectories(const FilePath& dir);

// Renames from to to, replacing a file at to.
std::error_code renamePath(const FilePath& from, const FilePath& to);

// Removes a file (or an empty directory).
std::error_code removePath(const FilePath& path);

// How reading a whole file went.
enum class ReadOutcome {
  kDone,
  kOpenFailed,  // error says why (it may be empty when the system did not)
  kReadFailed,
  kTooLarge,  // more than maxBytes
};

struct FileRead {
  ReadOutcome outcome = ReadOutcome::kDone;
  std::error_code error;
};

// Appends the whole file to bytes, reading at most maxBytes + 1 bytes even while the file
// grows.
FileRead readWholeFile(const FilePath& path, uint64_t maxBytes, std::string& bytes);

}  // namespace pinmark
