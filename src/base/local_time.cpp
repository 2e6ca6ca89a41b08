// Local time through the reentrant localtime_r, which the Windows build gets from MinGW-w64's
// time.h (see the definition in this module's CMakeLists.txt).
#include "base/local_time.h"

namespace pinmark {

std::tm localTime(std::time_t t) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) tm = std::tm{};
  return tm;
}

}  // namespace pinmark
