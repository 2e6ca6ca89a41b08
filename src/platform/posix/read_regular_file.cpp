// Reading a regular file on POSIX: opened without blocking, checked with fstat before reading.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/read_regular_file.h"

namespace pinmark {

Result<std::vector<uint8_t>> readRegularFile(const std::string& path, size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Result<std::vector<uint8_t>>::fail("cannot open file");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return Result<std::vector<uint8_t>>::fail("not a regular file");
  }
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
    return Result<std::vector<uint8_t>>::fail("file too large");
  }
  std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // Read up to one byte past the expected size to notice a file that grew meanwhile.
  for (;;) {
    if (got == data.size()) {
      if (data.size() >= maxBytes + 1) break;
      data.resize(std::min(maxBytes + 1, data.size() + 4096));
    }
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Result<std::vector<uint8_t>>::fail("read error");
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > maxBytes) return Result<std::vector<uint8_t>>::fail("file too large");
  data.resize(got);
  return data;
}

}  // namespace pinmark
