// Reading a regular file on Windows: wide-character path, disk files only, size-limited.
#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/read_regular_file.h"
#include "platform/win32/utf16.h"

namespace pinmark {

// Opens the path for shared reading, turns away anything that is not a disk file within maxBytes,
// then reads until end of file or a full buffer. The result holds the bytes actually read, which
// can differ from the size reported at opening.
Result<std::vector<uint8_t>> readRegularFile(const std::string& path, size_t maxBytes) {
  using R = Result<std::vector<uint8_t>>;
  const std::optional<std::wstring> wpath =
      path.empty() || path.size() > 32767 ? std::nullopt : utf8ToUtf16(path);
  if (!wpath) return R::fail("invalid file name");
  HANDLE h = CreateFileW(wpath->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return R::fail("cannot open file");
  struct Closer {
    HANDLE h;
    ~Closer() { CloseHandle(h); }
  } closer{h};

  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return R::fail("not a regular file");
  }
  const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > maxBytes) return R::fail("file too large");

  // The spare byte reveals a file that grows after the size check: with size and maxBytes both 10
  // the buffer holds 11, and an eleventh byte makes got exceed maxBytes below.
  std::vector<uint8_t> data(static_cast<size_t>(size) + 1);
  size_t got = 0;
  while (got < data.size()) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(data.size() - got, 1u << 20));
    if (!ReadFile(h, data.data() + got, want, &n, nullptr)) return R::fail("read error");
    // A successful read of zero bytes is the end of the file; one that shrank ends here early and
    // resize drops the unused tail.
    if (n == 0) break;
    got += n;
  }
  if (got > maxBytes) return R::fail("file too large");
  data.resize(got);
  return data;
}

}  // namespace pinmark
