// The browser on Windows: rundll32 from the system directory with "url.dll,FileProtocolHandler"
// and the address as one quoted argument, started by CreateProcessW (no shell) and not waited
// for.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/open_browser.h"
#include "platform/win32/utf16.h"

namespace pinmark {

Status openBrowserURL(std::string_view url) {
  if (Status s = checkBrowserUrl(url); !s.ok()) return s;
  wchar_t dir[MAX_PATH];
  const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return Status::fail("the system directory is unknown");
  const std::wstring program = std::wstring(dir, n) + L"\\rundll32.exe";
  const std::optional<std::wstring> quoted = utf8ToUtf16(quoteWindowsArgument(url));
  if (!quoted) return Status::fail("the address is not valid text");
  std::wstring commandLine = L"rundll32.exe url.dll,FileProtocolHandler " + *quoted;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return Status::fail("rundll32 could not be started (error " + std::to_string(GetLastError()) +
                        ")");
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return Status::success();
}

}  // namespace pinmark
