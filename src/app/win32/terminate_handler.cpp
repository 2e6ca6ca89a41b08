// pinmark.exe's handler for std::terminate (an exception nobody caught, a throw from a noexcept
// function): one log line with the exception's message, then abort.
//
// libstdc++'s default handler is __gnu_cxx::__verbose_terminate_handler, which prints the
// demangled type name of the exception and so brings the whole C++ demangler (about 45 kB)
// into the program. Defining that function here, in an object of the program itself, means
// the linker never takes the library's version, nor the demangler with it.
#include <atomic>
#include <cstdlib>
#include <exception>
#include <string>

#include "base/log.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static std::atomic<bool> terminating{false};
  if (!terminating.exchange(true)) {
    if (const std::exception_ptr e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        pinmark::logLine(std::string("stopped by an exception nobody caught: ") + x.what());
      } catch (...) {
        pinmark::logLine("stopped by an exception nobody caught (not a std::exception)");
      }
    } else {
      pinmark::logLine("stopped: std::terminate called without an exception");
    }
  }
  std::abort();
}

}  // namespace __gnu_cxx
