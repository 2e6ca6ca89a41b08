// Environment variables on Windows: the C runtime's wide-character environment, as UTF-8.
#include <cstdlib>

#include "platform/environment.h"
#include "platform/win32/utf16.h"

namespace pinmark {

std::string environmentVariable(const char* name) {
  // Variable names are ASCII.
  std::wstring wideName;
  for (const char* c = name; *c != '\0'; ++c)
    wideName += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  const wchar_t* value = _wgetenv(wideName.c_str());
  return value != nullptr ? utf16ToUtf8(value) : std::string();
}

}  // namespace pinmark
