// POSIX file replacement: mkostemp beside the target, write, fsync, rename, fsync the
// directory.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_system.h"

namespace pinmark {

namespace {

std::string errnoText(int err) {
  return std::generic_category().message(err);
}

Status fail(std::string_view op, const FilePath& path, int err) {
  return Status::fail(std::string(op) + " " + pathToUtf8(path) + ": " + errnoText(err));
}

// The file a save should replace: a symbolic link is followed so that the link stays and its
// target receives the new contents.
FilePath resolveTarget(const FilePath& path) {
  if (linkStatus(path).type != FileType::kSymlink) return path;
  std::error_code ec;
  const std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::path(path.utf8()), ec);
  return ec ? path : FilePath(resolved.native());
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

Status writeFileAtomically(const FilePath& path, std::string_view bytes,
                           const AtomicWriteOptions& options) {
  const FilePath target = resolveTarget(path);
  FilePath dir = target.parent();
  if (dir.empty()) dir = ".";

  // Permission bits: those of the file being replaced, else 0644.
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target.utf8().c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;

  std::string temp = (dir / ("." + target.fileName() + ".tmp-XXXXXX")).utf8();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail("create temporary file in", dir, errno);
  const FilePath tempPath(temp);

  auto abandon = [&](Status failure) {
    ::unlink(temp.c_str());
    return failure;
  };
  if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return abandon(fail("write", tempPath, err));
  }
  if (::close(fd) != 0) return abandon(fail("write", tempPath, errno));
  if (options.beforeReplace) {
    Status hook = options.beforeReplace(tempPath);
    if (!hook.ok()) return abandon(hook);
  }
  if (::rename(temp.c_str(), target.utf8().c_str()) != 0) {
    return abandon(fail("replace", target, errno));
  }
  // Make the rename itself durable; a failure here no longer risks the contents.
  const int dirFd = ::open(dir.utf8().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return Status::success();
}

}  // namespace pinmark
