// Windows file replacement: a new temporary file beside the target (wide-character paths),
// writeFile, FlushFileBuffers, then MoveFileExW with MOVEFILE_REPLACE_EXISTING and
// MOVEFILE_WRITE_THROUGH.
#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "base/file_path.h"
#include "platform/atomic_file.h"
#include "platform/win32/utf16.h"

namespace pinmark {

namespace {

// Writes the new content to a temporary file and renames it over the target, which keeps its old
// content until that last step. Once the temporary file exists, failures go through abandon, which
// deletes it. The helpers turn a Windows error code into a status naming the operation and the
// path. That code has to be taken right after the failing call, since later calls can overwrite
// it.
std::string windowsErrorText(DWORD err) {
  wchar_t* buf = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, err, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::string text;
  if (n > 0 && buf != nullptr) {
    std::wstring w(buf, n);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!w.empty() &&
           (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ' || w.back() == L'.')) {
      w.pop_back();
    }
    text = utf16ToUtf8(w);
  }
  if (buf != nullptr) LocalFree(buf);
  if (text.empty()) text = "Windows error " + std::to_string(err);
  return text;
}

Status fail(std::string_view op, const FilePath& path, DWORD err) {
  return Status::fail(std::string(op) + " " + pathToUtf8(path) + ": " + windowsErrorText(err));
}

}  // namespace

Status writeFileAtomically(const FilePath& path, std::string_view bytes,
                           const AtomicWriteOptions& options) {
  FilePath dir = path.parent();
  if (dir.empty()) dir = ".";
  const std::optional<std::wstring> target = utf8ToUtf16(path.utf8());
  if (!target) return fail("create temporary file in", dir, ERROR_INVALID_NAME);

  // A name no other save of this process (or another one) uses at the same time.
  static std::atomic<unsigned> counter{0};
  HANDLE h = INVALID_HANDLE_VALUE;
  FilePath temp;
  std::wstring wideTemp;
  // CREATE_NEW refuses an existing name, so another file is never overwritten. Only such a clash
  // earns a new attempt with the next counter value; other errors end the loop.
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    const std::string name =
        "." + path.fileName() + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
        std::to_string(counter.fetch_add(1)) + "-" + std::to_string(GetTickCount64());
    temp = dir / name;
    wideTemp = utf8ToUtf16(temp.utf8()).value_or(std::wstring());
    h = CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) return fail("create temporary file in", dir, GetLastError());

  // Call this only after h is closed: the file was opened without sharing, so deleting it would
  // fail while the handle is open.
  auto abandon = [&](Status failure) {
    DeleteFileW(wideTemp.c_str());
    return failure;
  };
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit length, so large content goes out in pieces of at most 1 GiB; 3 GiB
    // takes at least three calls.
    const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    const BOOL wrote = WriteFile(h, bytes.data(), chunk, &written, nullptr);
    if (!wrote || written == 0) {
      // A write that succeeds with zero bytes would loop forever and leaves no error code, so
      // ERROR_WRITE_FAULT is reported for it.
      const DWORD err = wrote ? ERROR_WRITE_FAULT : GetLastError();
      CloseHandle(h);
      return abandon(fail("write", temp, err));
    }
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(h)) {
    const DWORD err = GetLastError();
    CloseHandle(h);
    return abandon(fail("write", temp, err));
  }
  if (!CloseHandle(h)) return abandon(fail("write", temp, GetLastError()));
  // The hook sees the complete, flushed and closed temporary file while the target is still
  // untouched; its failure cancels the replacement.
  if (options.beforeReplace) {
    Status hook = options.beforeReplace(temp);
    if (!hook.ok()) return abandon(hook);
  }
  // Virus scanners and indexers open files briefly without delete sharing; the replace then
  // fails with a sharing or access error for a moment. Retry a few times before giving up.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(wideTemp.c_str(), target->c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return Status::success();
    }
    const DWORD err = GetLastError();
    const bool transient =
        err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED || err == ERROR_LOCK_VIOLATION;
    // Attempts 0 to 4 make five tries with four pauses of 20 ms between them, so a lasting lock is
    // reported after roughly 80 ms.
    if (!transient || attempt >= 4) return abandon(fail("replace", path, err));
    Sleep(20);
  }
}

}  // namespace pinmark
