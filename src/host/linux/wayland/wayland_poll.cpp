// The prepare-read protocol of libwayland around poll().
#include "host/linux/wayland/wayland_poll.h"

#include <poll.h>
#include <wayland-client-core.h>

#include <cerrno>

namespace pinmark::linux_host {

bool waylandBeforePoll(wl_display* display, bool& reading) {
  if (reading) return true;
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  reading = true;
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

}  // namespace pinmark::linux_host
