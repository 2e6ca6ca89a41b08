// Functions of system libraries looked up at run time. A library named in the import table is
// loaded at the start of every run, with whatever it loads in turn (WinHTTP and the crypto
// library bring about 3 MB of TLS and certificate code under Wine); one looked up here is
// loaded when first needed, and a missing function is a null pointer, not a failed start.
#pragma once

#include <windows.h>

#include <cstring>

namespace pinmark {

// The system library `name` (from the system directory only, never beside the program),
// loaded once and kept; null when it cannot be loaded.
HMODULE systemLibrary(const wchar_t* name);

// A function of `module` looked up by name; null when the module or the function is missing.
template <typename Fn>
Fn procAddress(HMODULE module, const char* name) {
  Fn fn = nullptr;
  if (!module) return fn;
  FARPROC p = GetProcAddress(module, name);
  static_assert(sizeof(fn) == sizeof(p));
  std::memcpy(&fn, &p, sizeof(fn));
  return fn;
}

}  // namespace pinmark
