// The per-user Run entry in the registry.
#include "platform/start_at_login.h"

#include <windows.h>

#include <string>

#include "platform/executable_path.h"
#include "platform/win32/utf16.h"

namespace pinmark {

namespace {

// Reads, writes and deletes one value under the current user's Run key. Reading hands the stored
// command and this executable's path to loginStartNames, whose answer picks On or OtherProgram;
// writing builds the command from the same path. Switching off deletes the value without looking
// at what it names.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Pinmark";
// An entry longer than this is not a command of ours.
constexpr DWORD kMaxCommandBytes = 4096;

// An empty result means the path is unknown; setLoginStart refuses to write an entry then.
std::string exePathUtf8() {
  const auto exe = executablePath();
  return exe ? exe->utf8() : std::string();
}

}  // namespace

LoginStart readLoginStart() {
  wchar_t buffer[kMaxCommandBytes / sizeof(wchar_t) + 1] = {};
  DWORD bytes = kMaxCommandBytes;
  DWORD type = 0;
  const LSTATUS rc = RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName,
                                  RRF_RT_REG_SZ | RRF_NOEXPAND, &type, buffer, &bytes);
  if (rc == ERROR_FILE_NOT_FOUND) return LoginStart::Off;
  // A value of another type or one too long for the buffer also ends here, so it is reported as
  // OtherProgram rather than Off.
  if (rc != ERROR_SUCCESS) return LoginStart::OtherProgram;  // there, but not ours to read
  const size_t units = bytes / sizeof(wchar_t);
  // The returned size counts the terminator: 10 bytes are 5 units, and with a final zero the
  // command is the first 4.
  std::wstring_view command(buffer, units > 0 && buffer[units - 1] == 0 ? units - 1 : units);
  return loginStartNames(utf16ToUtf8(command), exePathUtf8()) ? LoginStart::On
                                                              : LoginStart::OtherProgram;
}

Status setLoginStart(bool on) {
  if (!on) {
    const LSTATUS rc = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName);
    // A missing value counts as success, so switching off twice is harmless.
    if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) return Status::success();
    return Status::fail("removing the Run entry failed (error " + std::to_string(rc) + ")");
  }
  const std::string exe = exePathUtf8();
  if (exe.empty()) return Status::fail("the program's path is not known");
  const std::optional<std::wstring> command = utf8ToUtf16(loginStartCommand(exe));
  if (!command) return Status::fail("the program's path cannot be written");
  // REG_SZ data is sized in bytes including the terminator, hence the extra unit.
  const DWORD bytes = static_cast<DWORD>((command->size() + 1) * sizeof(wchar_t));
  const LSTATUS rc =
      RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName, REG_SZ, command->c_str(), bytes);
  if (rc != ERROR_SUCCESS)
    return Status::fail("writing the Run entry failed (error " + std::to_string(rc) + ")");
  return Status::success();
}

}  // namespace pinmark
