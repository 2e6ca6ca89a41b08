// Environment variables on POSIX: the bytes of getenv, which are UTF-8 on the systems we run on.
#include <cstdlib>

#include "platform/environment.h"

namespace pinmark {

std::string environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace pinmark
