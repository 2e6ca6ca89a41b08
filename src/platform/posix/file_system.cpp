// File system operations on POSIX: stat, lstat, opendir, mkdir, rename, remove and read.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include "platform/bounded_read.h"
#include "platform/create_directories.h"

namespace pinmark {

namespace {

// Wraps POSIX file calls so that failures come back as error codes in the generic category, not as
// exceptions. Errors travel through errno, so it has to be read right after the failing call,
// before another library call can overwrite it. Both status queries share one translation from the
// stat structure, and whole-file reads leave the size limit to readBounded, supplying only the
// known size and a read callback.
std::error_code lastError() {
  return {errno, std::generic_category()};
}

// Must run directly after stat or lstat, since a nonzero rc makes it read errno.
FileStatus statusFrom(int rc, const struct stat& st) {
  FileStatus s;
  if (rc != 0) {
    const int err = errno;
    s.error = {err, std::generic_category()};
    // ENOTDIR counts as not found too: for "a/b" where "a" is a regular file, nothing can exist at
    // that path. The error stays set in both cases.
    if (err == ENOENT || err == ENOTDIR) s.type = FileType::kNotFound;
    return s;
  }
  if (S_ISREG(st.st_mode)) {
    s.type = FileType::kRegular;
    s.size = static_cast<uint64_t>(st.st_size);
  } else if (S_ISDIR(st.st_mode)) {
    s.type = FileType::kDirectory;
  } else if (S_ISLNK(st.st_mode)) {
    s.type = FileType::kSymlink;
  } else {
    s.type = FileType::kOther;
  }
  s.modified = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
  return s;
}

}  // namespace

FileStatus fileStatus(const FilePath& path) {
  struct stat st {};
  const int rc = ::stat(path.utf8().c_str(), &st);
  return statusFrom(rc, st);
}

// Describes a link itself, so kSymlink can only come from here; fileStatus follows links and
// reports a dangling one as not found.
FileStatus linkStatus(const FilePath& path) {
  struct stat st {};
  const int rc = ::lstat(path.utf8().c_str(), &st);
  return statusFrom(rc, st);
}

// Appends to names without clearing it, and entries read before an error stay there.
std::error_code listDirectory(const FilePath& dir, std::vector<std::string>& names) {
  DIR* d = ::opendir(dir.utf8().c_str());
  if (!d) return lastError();
  for (;;) {
    // readdir returns null both at the end and on failure; only errno, zeroed beforehand, tells
    // them apart.
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) break;
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // Taken before closedir, which may change errno.
  const std::error_code ec = errno != 0 ? lastError() : std::error_code();
  ::closedir(d);
  return ec;
}

std::error_code createDirectories(const FilePath& dir) {
  if (dir.empty()) return std::make_error_code(std::errc::invalid_argument);
  return createDirectoriesWith(dir, [](const FilePath& d) {
    return ::mkdir(d.utf8().c_str(), 0777) == 0 ? std::error_code() : lastError();
  });
}

std::error_code renamePath(const FilePath& from, const FilePath& to) {
  if (std::rename(from.utf8().c_str(), to.utf8().c_str()) != 0) return lastError();
  return {};
}

std::error_code removePath(const FilePath& path) {
  if (std::remove(path.utf8().c_str()) != 0) return lastError();
  return {};
}

FileRead readWholeFile(const FilePath& path, uint64_t maxBytes, std::string& bytes) {
  FileRead r;
  errno = 0;
  const int fd = ::open(path.utf8().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.outcome = ReadOutcome::kOpenFailed;
    if (errno != 0) r.error = lastError();
    return r;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // The size known up front saves reading an oversized file; the loop still bounds a file
  // that grows while it is read.
  struct stat st {};
  std::optional<uint64_t> size;
  // Asked of the open descriptor, so the size belongs to the file being read even if the path is
  // replaced meanwhile. Pipes and devices leave size empty.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size = static_cast<uint64_t>(st.st_size);
  return readBounded(size, maxBytes, bytes, [fd](char* into, size_t want) {
    for (;;) {
      const ssize_t n = ::read(fd, into, want);
      // Zero bytes without an error marks the end of the file.
      if (n >= 0) return ReadPiece{static_cast<size_t>(n), {}};
      if (errno != EINTR) return ReadPiece{0, lastError()};
    }
  });
}

}  // namespace pinmark
