// Orderly stopping on SIGINT and SIGTERM: the signals are blocked in every thread and taken by
// one waiting thread, which calls back in ordinary thread context (where stopping the server
// is allowed, unlike in a signal handler). Also ignores SIGPIPE, which a client closing its
// connection early would otherwise raise.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace pinmark::server {

// Watches for SIGINT and SIGTERM while it lives. Make it before starting any other thread, and
// after what onSignal uses, so that it ends first: its destructor wakes the waiting thread if no
// signal came and waits for it, so onSignal never runs on something already destroyed.
class ShutdownSignalWatcher {
 public:
  // onSignal runs at most once, on the waiting thread, with the signal's number.
  explicit ShutdownSignalWatcher(std::function<void(int)> onSignal);
  ~ShutdownSignalWatcher();
  ShutdownSignalWatcher(const ShutdownSignalWatcher&) = delete;
  ShutdownSignalWatcher& operator=(const ShutdownSignalWatcher&) = delete;

 private:
  std::atomic<bool> closing_{false};
  std::thread thread_;
};

// Keeps a write to a closed connection from ending the process.
void ignoreBrokenPipes();

}  // namespace pinmark::server
