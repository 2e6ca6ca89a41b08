// The prepare-read protocol of libwayland around poll().
#include "host/linux/wayland/wayland_poll.h"

#include <poll.h>
#include <wayland-client-core.h>

#include <cerrno>
#include <cstring>

#include "base/log.h"

namespace pinmark::linux_host {

// Splits reading the Wayland socket around poll(): queued events are dispatched until a read can
// be announced, requests are flushed, and after the wait the read is carried out or cancelled. The
// reading flag ties the two halves together, so an announced read is ended before another starts.
// WaylandPollLink keeps that flag and skips both halves after the first failure.
bool waylandBeforePoll(wl_display* display, bool& reading) {
  if (reading) return true;
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  reading = true;
  // EAGAIN means the socket is full: the unsent requests stay buffered for a later flush.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    reading = false;
    return false;
  }
  return true;
}

bool waylandAfterPoll(wl_display* display, bool& reading, short revents) {
  if (!reading) return true;
  reading = false;
  if (revents & (POLLIN | POLLERR | POLLHUP)) {
    if (wl_display_read_events(display) < 0) return false;
  } else {
    wl_display_cancel_read(display);
  }
  return wl_display_dispatch_pending(display) >= 0;
}

int WaylandPollLink::fd(wl_display* display) const {
  return lost_ ? -1 : wl_display_get_fd(display);
}

void WaylandPollLink::beforePoll(wl_display* display) {
  if (!lost_ && !waylandBeforePoll(display, reading_)) fail(display, "sending to it");
}

void WaylandPollLink::afterPoll(wl_display* display, short revents) {
  if (!lost_ && !waylandAfterPoll(display, reading_, revents)) fail(display, "reading from it");
}

void WaylandPollLink::cancelRead(wl_display* display) {
  if (reading_) wl_display_cancel_read(display);
  reading_ = false;
}

void WaylandPollLink::fail(wl_display* display, const char* what) {
  if (lost_) return;
  lost_ = true;
  // Without an error code recorded by libwayland the log gives EIO.
  const int code = wl_display_get_error(display);
  logLine("[Wayland] " + subject_ + " failed " + what + " (" + std::strerror(code ? code : EIO) +
          ")" + consequence_);
}

}  // namespace pinmark::linux_host
