// The X connection: opening the display, the atoms, the extensions the host needs, the
// compositor's selection and the RandR monitor list.
#include <string>

#include "host/linux/x11_host.h"

namespace pinmark::linux_host {

// Opens the display and collects the screen, event bases and atoms that the rest of the host uses.
// SHAPE, XFIXES and RandR are required, and openX11() returns null with a reason if one is
// missing; MIT-SHM and XKB are optional. compositorRunning() and listMonitors() ask the server
// afresh on each call and rely on a connection that openX11() has filled. The destructor closes
// the display, on the early error returns too.
X11Connection::~X11Connection() {
  if (dpy) XCloseDisplay(dpy);
}

std::unique_ptr<X11Connection> openX11(std::string& error) {
  auto x = std::make_unique<X11Connection>();
  x->dpy = XOpenDisplay(nullptr);
  if (!x->dpy) {
    error = "cannot open the X display (is DISPLAY set?)";
    return nullptr;
  }
  x->screen = DefaultScreen(x->dpy);
  x->root = RootWindow(x->dpy, x->screen);

  int err = 0, major = 0, minor = 0;
  if (!XShapeQueryExtension(x->dpy, &x->shapeEventBase, &err) ||
      !XShapeQueryVersion(x->dpy, &major, &minor) || (major == 1 && minor < 1)) {
    error = "the X server lacks SHAPE 1.1 (input shapes)";
    return nullptr;
  }
  if (!XFixesQueryExtension(x->dpy, &x->xfixesEventBase, &err)) {
    error = "the X server lacks XFIXES";
    return nullptr;
  }
  // listMonitors() depends on 1.5, the version that brought XRRGetMonitors; 1.4 is refused, 1.6
  // and 2.0 pass.
  if (!XRRQueryExtension(x->dpy, &x->randrEventBase, &err) ||
      !XRRQueryVersion(x->dpy, &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
    error = "the X server lacks RandR 1.5";
    return nullptr;
  }
  int fixMajor = 5, fixMinor = 0;
  // XFIXES expects a client to announce its version before other requests; the two numbers go in
  // as the version wanted.
  XFixesQueryVersion(x->dpy, &fixMajor, &fixMinor);
  if (XShmQueryExtension(x->dpy)) x->shmCompletionEvent = XShmGetEventBase(x->dpy) + ShmCompletion;
  // The version numbers go in as those we were built with and come back as the server's.
  int xkbOpcode = 0, xkbEvent = 0, xkbError = 0, xkbMajor = XkbMajorVersion,
      xkbMinor = XkbMinorVersion;
  if (XkbQueryExtension(x->dpy, &xkbOpcode, &xkbEvent, &xkbError, &xkbMajor, &xkbMinor))
    x->xkbEventType = xkbEvent;

  X11Atoms& a = x->atoms;
  a.wmProtocols = XInternAtom(x->dpy, "WM_PROTOCOLS", False);
  a.wmDeleteWindow = XInternAtom(x->dpy, "WM_DELETE_WINDOW", False);
  a.netWmName = XInternAtom(x->dpy, "_NET_WM_NAME", False);
  a.netWmIcon = XInternAtom(x->dpy, "_NET_WM_ICON", False);
  a.netWmPid = XInternAtom(x->dpy, "_NET_WM_PID", False);
  a.utf8String = XInternAtom(x->dpy, "UTF8_STRING", False);
  a.clipboard = XInternAtom(x->dpy, "CLIPBOARD", False);
  a.pasteProperty = XInternAtom(x->dpy, "PINMARK_PASTE", False);
  a.netActiveWindow = XInternAtom(x->dpy, "_NET_ACTIVE_WINDOW", False);
  a.targets = XInternAtom(x->dpy, "TARGETS", False);
  // Each screen has its own compositor selection: screen 0 gives "_NET_WM_CM_S0".
  const std::string cm = "_NET_WM_CM_S" + std::to_string(x->screen);
  a.netWmCmSelection = XInternAtom(x->dpy, cm.c_str(), False);
  return x;
}

bool compositorRunning(const X11Connection& x) {
  // A compositing manager owns this selection while it runs, so no owner means no compositor.
  return XGetSelectionOwner(x.dpy, x.atoms.netWmCmSelection) != 0;
}

std::vector<MonitorRect> listMonitors(const X11Connection& x) {
  std::vector<MonitorRect> out;
  int n = 0;
  // True asks for active monitors only; on failure the caller gets an empty list.
  XRRMonitorInfo* monitors = XRRGetMonitors(x.dpy, x.root, True, &n);
  if (!monitors) return out;
  for (int i = 0; i < n; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    MonitorRect r;
    // An unnamed monitor has atom 0, and asking the server for its name would raise an X error.
    if (char* name = m.name ? XGetAtomName(x.dpy, m.name) : nullptr) {
      r.name = name;
      XFree(name);
    }
    r.x = m.x;
    r.y = m.y;
    r.width = m.width;
    r.height = m.height;
    r.primary = m.primary != 0;
    out.push_back(std::move(r));
  }
  XRRFreeMonitors(monitors);
  return out;
}

}  // namespace pinmark::linux_host
