// The CLIPBOARD selection: read as UTF-8 text for a paste in the editor, and owned by the
// editor window for text the editor copies.
#include <poll.h>

#include <chrono>

#include <X11/Xatom.h>

#include "host/linux/x11_host.h"

namespace pinmark::linux_host {

namespace {

// Text beyond this many bytes is cut off.
constexpr long kMaxClipboardBytes = 1 << 20;
// Limits the whole wait, not each event, because the text comes from another client that may be
// hung.
constexpr auto kWaitLimit = std::chrono::seconds(1);

}  // namespace

// The owner writes the text into a property on requestor and then reports with SelectionNotify. An
// empty result stands for no owner, a timeout, a refusal or data that is not UTF-8 text.
std::string readClipboard(X11Connection& x, Window requestor) {
  Display* dpy = x.dpy;
  if (XGetSelectionOwner(dpy, x.atoms.clipboard) == 0) return {};
  // Clears what an earlier transfer may have left, so that old text cannot pass for the new.
  XDeleteProperty(dpy, requestor, x.atoms.pasteProperty);
  XConvertSelection(dpy, x.atoms.clipboard, x.atoms.utf8String, x.atoms.pasteProperty, requestor,
                    CurrentTime);
  XFlush(dpy);
  const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
  XEvent ev{};
  for (;;) {
    // Takes just this event out of the queue; others stay there for the host's loop.
    if (XCheckTypedWindowEvent(dpy, requestor, SelectionNotify, &ev)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    // The result needs no check: after a timeout or a signal the loop looks at the queue and the
    // deadline again.
    poll(&pfd, 1, static_cast<int>(left.count()));
    XEventsQueued(dpy, QueuedAfterReading);
  }
  if (ev.xselection.property == 0) return {};  // refused or not convertible

  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string out;
  // The length is in 32-bit units: 1048576 / 4 = 262144. True deletes the property once it has
  // been read to its end.
  if (XGetWindowProperty(dpy, requestor, x.atoms.pasteProperty, 0, kMaxClipboardBytes / 4, True,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      data) {
    if (type == x.atoms.utf8String && format == 8) out.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return out;
}

// Only claims ownership; the text itself is handed over later, on each request, by
// answerSelectionRequest().
void takeClipboard(X11Connection& x, Window owner) {
  XSetSelectionOwner(x.dpy, x.atoms.clipboard, owner, CurrentTime);
  XFlush(x.dpy);
}

void answerSelectionRequest(X11Connection& x, const XSelectionRequestEvent& request,
                            const std::string& text) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Clients that name no property want the target's name used.
  const Atom property = request.property != None ? request.property : request.target;
  // Stays None unless data is stored below, which tells the requestor it was refused; the reply
  // goes out either way, so it need not wait in vain.
  reply.property = None;
  const bool isText = request.target == x.atoms.utf8String || request.target == XA_STRING;
  // Text over the limit is refused whole here, not cut as in readClipboard().
  if (request.selection == x.atoms.clipboard && !text.empty() &&
      text.size() <= static_cast<size_t>(kMaxClipboardBytes)) {
    if (request.target == x.atoms.targets) {
      // Xlib takes format 32 data as an array of longs, which is what Atom is, even where a long
      // has 64 bits.
      const Atom offered[] = {x.atoms.targets, x.atoms.utf8String, XA_STRING};
      XChangeProperty(x.dpy, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
      reply.property = property;
    } else if (isText) {
      XChangeProperty(x.dpy, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
      reply.property = property;
    }
  }
  XSendEvent(x.dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(x.dpy);
}

}  // namespace pinmark::linux_host
