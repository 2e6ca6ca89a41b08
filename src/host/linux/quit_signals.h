// SIGINT and SIGTERM for the host's loop: blocked in every thread, read from a signalfd.
#pragma once

namespace pinmark::linux_host {

// A non-blocking descriptor that becomes readable when SIGINT or SIGTERM arrives (they must be
// blocked already: blockQuitSignals); -1 when it cannot be made.
int quitSignalFd();

// Reads one signal from the descriptor and returns its number (0 when none was there).
int takeQuitSignal(int fd);

}  // namespace pinmark::linux_host
