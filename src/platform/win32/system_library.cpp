#include "platform/win32/system_library.h"

namespace pinmark {

HMODULE systemLibrary(const wchar_t* name) {
  // Loading an already loaded library only counts a reference, so callers keep theirs.
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace pinmark
