// Reading the CLIPBOARD selection as UTF-8 text for a paste in the editor.
#include <poll.h>

#include <chrono>

#include "host/linux/x11_host.h"

namespace pinmark::linux_host {

namespace {

// Text beyond this many bytes is cut off.
constexpr long kMaxClipboardBytes = 1 << 20;
constexpr auto kWaitLimit = std::chrono::seconds(1);

}  // namespace

std::string readClipboard(X11Connection& x, Window requestor) {
  Display* dpy = x.dpy;
  if (XGetSelectionOwner(dpy, x.atoms.clipboard) == 0) return {};
  XDeleteProperty(dpy, requestor, x.atoms.pasteProperty);
  XConvertSelection(dpy, x.atoms.clipboard, x.atoms.utf8String, x.atoms.pasteProperty, requestor,
                    CurrentTime);
  XFlush(dpy);
  const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
  XEvent ev{};
  for (;;) {
    if (XCheckTypedWindowEvent(dpy, requestor, SelectionNotify, &ev)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&pfd, 1, static_cast<int>(left.count()));
    XEventsQueued(dpy, QueuedAfterReading);
  }
  if (ev.xselection.property == 0) return {};  // refused or not convertible

  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(dpy, requestor, x.atoms.pasteProperty, 0, kMaxClipboardBytes / 4, True,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      data) {
    if (type == x.atoms.utf8String && format == 8) out.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return out;
}

}  // namespace pinmark::linux_host
