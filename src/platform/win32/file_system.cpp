// File system operations on Windows through the wide-character API. Windows error numbers
// become errno values the way the C runtime maps them, so that messages read as on POSIX.
#include "platform/file_system.h"

#include <windows.h>

#include <cerrno>
#include <optional>

#include "platform/bounded_read.h"
#include "platform/create_directories.h"
#include "platform/win32/utf16.h"

namespace pinmark {

namespace {

// Answers status, listing, creation, rename, removal and read requests by converting the path to
// UTF-16, calling Windows and turning a failure into a std::error_code. Paths pass through wide
// first, and an unusable one is refused before Windows is asked. Error numbers pass through one
// table, so callers can compare results with std::errc values. Directory creation and bounded
// reading leave their loops to shared helpers and supply only the Windows step as a lambda.
int errnoFor(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NO_MORE_FILES:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_FAIL_I24:
    case ERROR_DRIVE_LOCKED:
    case ERROR_SEEK_ON_DEVICE:
    case ERROR_NOT_LOCKED:
    case ERROR_LOCK_FAILED:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NOT_ENOUGH_QUOTA:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_BROKEN_PIPE:
      return EPIPE;
    default:
      // The write-protect to sharing-buffer range (sharing and lock violations among them).
      if (err >= ERROR_WRITE_PROTECT && err <= ERROR_SHARING_BUFFER_EXCEEDED) return EACCES;
      return EINVAL;
  }
}

// The generic category is what lets failed compare the result with std::errc values.
std::error_code errorCode(DWORD err) {
  return {errnoFor(err), std::generic_category()};
}

// Call it directly after the failing function, before any cleanup that could change the thread's
// last error.
std::error_code lastError() {
  return errorCode(GetLastError());
}

std::error_code badName() {
  return std::make_error_code(std::errc::illegal_byte_sequence);
}

// Gives nothing both for an empty path and for one that cannot be converted; callers that report
// the two differently test path.empty() themselves.
std::optional<std::wstring> wide(const FilePath& path) {
  if (path.empty()) return std::nullopt;
  return utf8ToUtf16(path.utf8());
}

std::chrono::system_clock::time_point timeOf(const FILETIME& ft) {
  // 100 ns units since 1601; the Unix epoch is 11644473600 s later.
  const uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  // Signed 64-bit ticks let times before 1970 come out negative. For example, 116444736010000000
  // ticks give exactly one second after the Unix epoch.
  const auto sinceUnix =
      std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>(static_cast<int64_t>(ticks)) -
      std::chrono::seconds(11'644'473'600);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceUnix));
}

FileStatus statusFrom(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written,
                      bool link) {
  FileStatus s;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    s.type = FileType::kDirectory;
  } else if (link) {
    s.type = FileType::kSymlink;
  } else {
    s.type = FileType::kRegular;
    // The size arrives in two 32-bit halves: high 1 and low 0 make 4 GiB. Other types keep the
    // default size of FileStatus.
    s.size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
  }
  s.modified = timeOf(written);
  return s;
}

// Only a missing path, or a parent that is not a directory, sets kNotFound. After other errors,
// such as denied access, the type keeps its default and the error tells what happened.
FileStatus failed(std::error_code ec) {
  FileStatus s;
  s.error = ec;
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
    s.type = FileType::kNotFound;
  return s;
}

// The attribute query describes a link itself, so only a link that is to be followed needs the
// second step of opening its target. FILE_FLAG_BACKUP_SEMANTICS is there because CreateFileW opens
// a directory only with it.
FileStatus statusOf(const FilePath& path, bool followLinks) {
  const std::optional<std::wstring> w = wide(path);
  if (!w) return failed(path.empty() ? errorCode(ERROR_PATH_NOT_FOUND) : badName());
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(w->c_str(), GetFileExInfoStandard, &data)) return failed(lastError());
  const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (!isLink || !followLinks) {
    return statusFrom(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                      data.ftLastWriteTime, isLink);
  }
  // Opening follows the link to what it names.
  HANDLE h = CreateFileW(w->c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failed(lastError());
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL ok = GetFileInformationByHandle(h, &info);
  // The error is taken before CloseHandle, which may replace it.
  const std::error_code ec = ok ? std::error_code() : lastError();
  CloseHandle(h);
  if (!ok) return failed(ec);
  return statusFrom(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow,
                    info.ftLastWriteTime, false);
}

}  // namespace

FileStatus fileStatus(const FilePath& path) {
  return statusOf(path, true);
}

FileStatus linkStatus(const FilePath& path) {
  return statusOf(path, false);
}

// Names are appended without clearing the vector, and those found before a failure in mid-listing
// stay in it.
std::error_code listDirectory(const FilePath& dir, std::vector<std::string>& names) {
  const std::optional<std::wstring> w = wide(dir);
  if (!w) return dir.empty() ? errorCode(ERROR_PATH_NOT_FOUND) : badName();
  std::wstring pattern = *w;
  // C:\data becomes C:\data\*, but C: becomes C:*, because a backslash there would change the
  // drive's current directory into its root.
  if (pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':')
    pattern.push_back(L'\\');
  pattern.push_back(L'*');
  WIN32_FIND_DATAW found{};
  HANDLE h =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    // The root of an empty drive has no . or .. entries, so finding nothing there is a success
    // with no names.
    const DWORD err = GetLastError();
    return err == ERROR_FILE_NOT_FOUND ? std::error_code() : errorCode(err);  // no entries
  }
  std::error_code ec;
  for (;;) {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(utf16ToUtf8(name));
    if (!FindNextFileW(h, &found)) {
      const DWORD err = GetLastError();
      // ERROR_NO_MORE_FILES is the normal end of the search; passed through the table it would
      // read as ENOENT.
      if (err != ERROR_NO_MORE_FILES) ec = errorCode(err);
      break;
    }
  }
  FindClose(h);
  return ec;
}

std::error_code createDirectories(const FilePath& dir) {
  if (!wide(dir))
    return dir.empty() ? std::make_error_code(std::errc::invalid_argument) : badName();
  // The lambda makes a single level. A directory that already exists gives EEXIST, which is left
  // to createDirectoriesWith to judge.
  return createDirectoriesWith(dir, [](const FilePath& d) {
    const std::optional<std::wstring> w = wide(d);
    if (!w) return badName();
    return CreateDirectoryW(w->c_str(), nullptr) ? std::error_code() : lastError();
  });
}

std::error_code renamePath(const FilePath& from, const FilePath& to) {
  const std::optional<std::wstring> wFrom = wide(from);
  const std::optional<std::wstring> wTo = wide(to);
  if (!wFrom || !wTo) return badName();
  // An existing target file is replaced. Between volumes the move is a copy followed by a delete,
  // so it is not a single step there.
  if (!MoveFileExW(wFrom->c_str(), wTo->c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    return lastError();
  }
  return {};
}

std::error_code removePath(const FilePath& path) {
  const std::optional<std::wstring> w = wide(path);
  if (!w) return badName();
  // These are the attributes of the path itself, so a link is removed and not its target. A link
  // to a directory carries the directory bit and needs RemoveDirectoryW, which also refuses a
  // directory that still has entries.
  const DWORD attributes = GetFileAttributesW(w->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  const BOOL removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RemoveDirectoryW(w->c_str())
                                                                    : DeleteFileW(w->c_str());
  return removed ? std::error_code() : lastError();
}

FileRead readWholeFile(const FilePath& path, uint64_t maxBytes, std::string& bytes) {
  FileRead r;
  const std::optional<std::wstring> w = wide(path);
  if (!w) {
    r.outcome = ReadOutcome::kOpenFailed;
    r.error = path.empty() ? errorCode(ERROR_PATH_NOT_FOUND) : badName();
    return r;
  }
  // The sharing of the C runtime's fopen: others may read and write, not delete.
  HANDLE h = CreateFileW(w->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    r.outcome = ReadOutcome::kOpenFailed;
    r.error = lastError();
    return r;
  }
  // Closes the handle on each return below, after readBounded has finished with it.
  struct Closer {
    HANDLE h;
    ~Closer() { CloseHandle(h); }
  } closer{h};
  // The size known up front saves reading an oversized file; the loop still bounds a file
  // that grows while it is read.
  LARGE_INTEGER size{};
  std::optional<uint64_t> known;
  // If the size cannot be had, known stays empty and reading goes on under maxBytes alone.
  if (GetFileSizeEx(h, &size) && size.QuadPart >= 0) known = static_cast<uint64_t>(size.QuadPart);
  return readBounded(known, maxBytes, bytes, [h](char* into, size_t want) {
    DWORD n = 0;  // want is at most 1 MiB
    if (ReadFile(h, into, static_cast<DWORD>(want), &n, nullptr)) return ReadPiece{n, {}};
    const DWORD err = GetLastError();
    // A closed pipe or the end of the file counts as the end of the data: an empty piece without
    // an error.
    if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return ReadPiece{};
    return ReadPiece{0, errorCode(err)};
  });
}

}  // namespace pinmark
