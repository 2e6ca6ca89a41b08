// The X error handler and the caught requests.
#include "host/linux/x11_errors.h"

#include <atomic>
#include <string>

#include "base/log.h"
#include "host/linux/x11_host.h"

namespace pinmark::linux_host {

namespace {

// Lets one process-wide error handler serve two uses: normally it logs the error and carries on,
// but while catching is set it only records that one came.
std::atomic<bool> catching{false};
std::atomic<bool> caught{false};

int onXError(Display* dpy, XErrorEvent* ev) {
  if (catching.load()) {
    caught.store(true);
    return 0;
  }
  char text[128] = {};
  XGetErrorText(dpy, ev->error_code, text, sizeof(text));
  logLine("[X11] error: " + std::string(text) + " (request " + std::to_string(ev->request_code) +
          "." + std::to_string(ev->minor_code) + ")");
  return 0;
}

}  // namespace

void installXErrorHandler() {
  XSetErrorHandler(onXError);
}

bool withXErrorsCaught(Display* dpy, const std::function<void()>& request) {
  // Flushes out errors of earlier requests first, so they are logged and not blamed on this one.
  XSync(dpy, False);
  caught.store(false);
  catching.store(true);
  request();
  XSync(dpy, False);
  catching.store(false);
  return !caught.load();
}

}  // namespace pinmark::linux_host
