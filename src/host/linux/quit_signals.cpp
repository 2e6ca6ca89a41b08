// The quit signals: blocked at start, then read from a signalfd in the host's loop.
#include "host/linux/quit_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "host/linux/run_linux_host.h"

namespace pinmark {

namespace {

sigset_t quitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void blockQuitSignals() {
  const sigset_t set = quitSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

namespace linux_host {

int quitSignalFd() {
  const sigset_t set = quitSignals();
  return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

int takeQuitSignal(int fd) {
  signalfd_siginfo info{};
  if (read(fd, &info, sizeof(info)) != static_cast<ssize_t>(sizeof(info))) return 0;
  return static_cast<int>(info.ssi_signo);
}

}  // namespace linux_host

}  // namespace pinmark
