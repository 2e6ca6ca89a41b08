// Setting and removing environment variables from tests, the same way on every platform, for
// the whole process or for one scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace pinmark::testing_support {

// Sets name to value, or removes it when value is null (on Windows: sets it empty, which the
// C runtime treats as removal).
inline void setEnv(const char* name, const char* value) {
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

// Sets name to value (removes it when value is null) for the life of the object, then puts
// back what was there before.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setEnv(name, value);
  }
  ~ScopedEnv() { setEnv(name_.c_str(), old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace pinmark::testing_support
