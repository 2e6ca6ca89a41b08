// POSIX file replacement: mkostemp beside the target, write, fsync, rename, fsync the
// directory.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "base/file_path.h"

namespace pinmark {

namespace {

std::string errnoText(int err) {
  return std::generic_category().message(err);
}

Status fail(std::string_view op, const std::filesystem::path& path, int err) {
  return Status::fail(std::string(op) + " " + pathToUtf8(path) + ": " + errnoText(err));
}

// The file a save should replace: a symbolic link is followed so that the link stays and its
// target receives the new contents.
std::filesystem::path resolveTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved;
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

Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           const AtomicWriteOptions& options) {
  const std::filesystem::path target = resolveTarget(path);
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";

  // Permission bits: those of the file being replaced, else 0644.
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;

  std::string temp = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail("create temporary file in", dir, errno);
  const std::filesystem::path tempPath(temp);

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
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    return abandon(fail("replace", target, errno));
  }
  // Make the rename itself durable; a failure here no longer risks the contents.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return Status::success();
}

}  // namespace pinmark
