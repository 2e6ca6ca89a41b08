// The browser on Linux and other POSIX desktops: xdg-open started with an argument vector (no
// shell), not waited for; a thread of its own reaps it when it ends, so no zombie stays.
#include "platform/open_browser.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace pinmark {

namespace {

void reapLater(pid_t pid) {
  try {
    std::thread([pid] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the opener is left unreaped, which costs one process-table entry.
  }
}

}  // namespace

Status openBrowserURL(std::string_view url) {
  if (Status s = checkBrowserUrl(url); !s.ok()) return s;
  std::string program = "xdg-open";
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) return Status::fail("xdg-open: " + std::string(std::strerror(err)));
  reapLater(pid);
  return Status::success();
}

}  // namespace pinmark
