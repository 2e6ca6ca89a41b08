// Signal handling for the server process (Linux).
#include "server/app/shutdown_signals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace pinmark::server {

void IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

void WatchShutdownSignals(std::function<void(int)> onSignal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set, onSignal = std::move(onSignal)] {
    int sig = 0;
    if (sigwait(&set, &sig) == 0) onSignal(sig);
  }).detach();
}

}  // namespace pinmark::server
