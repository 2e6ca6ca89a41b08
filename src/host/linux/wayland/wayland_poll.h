// A Wayland connection inside the host's poll() loop: queued events handled and requests sent
// before the wait, the events read after it.
#pragma once

struct wl_display;

namespace pinmark::linux_host {

// Before poll(): handles what is queued, starts a read and sends what waits. False when the
// connection failed (reading is then false).
bool waylandBeforePoll(wl_display* display, bool& reading);

// After poll(), for a connection beforePoll started a read on: reads the events poll saw (or
// cancels the read) and handles them. False when the connection failed.
bool waylandAfterPoll(wl_display* display, bool& reading, short revents);

}  // namespace pinmark::linux_host
