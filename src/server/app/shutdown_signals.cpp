// Signal handling for the server process (Linux).
#include "server/app/shutdown_signals.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace pinmark::server {

void ignoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

ShutdownSignalWatcher::ShutdownSignalWatcher(std::function<void(int)> onSignal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  thread_ = std::thread([this, set, onSignal = std::move(onSignal)] {
    int sig = 0;
    if (sigwait(&set, &sig) == 0 && !closing_.load()) onSignal(sig);
  });
}

ShutdownSignalWatcher::~ShutdownSignalWatcher() {
  closing_.store(true);
  // Wakes the waiting thread unless a signal already has (it is then finishing its callback,
  // and this one stays pending, blocked, until the thread ends).
  pthread_kill(thread_.native_handle(), SIGTERM);
  thread_.join();
}

}  // namespace pinmark::server
