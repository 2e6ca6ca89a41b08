// pinmark.exe's terminate handler (linked into this test program as into pinmark.exe): a log
// line that names what went wrong, then abort.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

namespace {

TEST(TerminateHandler, LogsTheMessageOfTheExceptionNobodyCaught) {
  EXPECT_DEATH(
      {
        try {
          throw std::runtime_error("state file vanished");
        } catch (...) {
          std::terminate();
        }
      },
      "stopped by an exception nobody caught: state file vanished");
}

TEST(TerminateHandler, NamesExceptionsOfOtherTypesAndTerminateWithoutOne) {
  EXPECT_DEATH(
      {
        try {
          throw 42;
        } catch (...) {
          std::terminate();
        }
      },
      "nobody caught \\(not a std::exception\\)");
  EXPECT_DEATH(std::terminate(), "std::terminate called without an exception");
}

}  // namespace
