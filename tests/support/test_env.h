// Setting and removing environment variables from tests, the same way on every platform.
#pragma once

#include <cstdlib>

namespace pinmark::testing_support {

// Sets name to value, or removes it when value is null (on Windows: sets it empty, which the
// C runtime treats as removal).
inline void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value, 1);
  }
#endif
}

}  // namespace pinmark::testing_support
