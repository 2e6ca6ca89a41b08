// Orderly stopping on SIGINT and SIGTERM: the signals are blocked in every thread and taken by
// one waiting thread, which calls back in ordinary thread context (where stopping the server
// is allowed, unlike in a signal handler). Also ignores SIGPIPE, which a client closing its
// connection early would otherwise raise.
#pragma once

#include <functional>

namespace pinmark::server {

// Call before starting any other thread. onSignal runs once, on the waiting thread, with the
// signal's number.
void WatchShutdownSignals(std::function<void(int)> onSignal);

// Keeps a write to a closed connection from ending the process.
void IgnoreBrokenPipes();

}  // namespace pinmark::server
