// A stand-in for other programs in the end-to-end tests of pinmark on X11:
//   window X Y W H RRGGBB [override]  a plain window of one colour (override-redirect on
//                                     request) that prints "mapped" once shown and then one
//                                     line per button press: "button B X Y"
//   wait-compositor SECONDS           ends with 0 once a compositing manager owns the screen
//   two-windows                       the two windows pinmark shows, with nothing behind them
//                                     (the measurements' minimal X11 program)
//   pixels X Y "R G B" ...            ends with 0 when the root window's pixels (as the
//                                     compositor shows them) are these, else prints the first
//                                     that differs and ends with 1
//   ppm-pixels FILE X Y "R G B" ...   the same for a binary PPM screenshot
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int window(Display* dpy, int argc, char** argv) {
  if (argc < 7) return 2;
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const auto w = static_cast<unsigned>(std::atoi(argv[4]));
  const auto h = static_cast<unsigned>(std::atoi(argv[5]));
  const unsigned long rgb = std::strtoul(argv[6], nullptr, 16);
  const bool overrideRedirect = argc > 7 && std::strcmp(argv[7], "override") == 0;
  const int screen = DefaultScreen(dpy);
  XSetWindowAttributes attrs{};
  attrs.background_pixel = rgb;
  attrs.override_redirect = overrideRedirect ? True : False;
  attrs.event_mask = ButtonPressMask | StructureNotifyMask;
  const Window win =
      XCreateWindow(dpy, RootWindow(dpy, screen), x, y, w, h, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attrs);
  XStoreName(dpy, win, overrideRedirect ? "stand-in-top" : "stand-in");
  XMapRaised(dpy, win);
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == MapNotify) {
      std::printf("mapped\n");
    } else if (ev.type == ButtonPress) {
      std::printf("button %u %d %d\n", ev.xbutton.button, ev.xbutton.x_root, ev.xbutton.y_root);
    }
    std::fflush(stdout);
  }
}

int waitCompositor(Display* dpy, double seconds) {
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy));
  const Atom sel = XInternAtom(dpy, name.c_str(), False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (XGetSelectionOwner(dpy, sel) != 0) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 1;
}

int twoWindows(Display* dpy) {
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);
  XVisualInfo vi{};
  if (!XMatchVisualInfo(dpy, screen, 32, TrueColor, &vi)) return 1;
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  attrs.colormap = XCreateColormap(dpy, root, vi.visual, AllocNone);
  attrs.border_pixel = 0;
  attrs.background_pixel = 0;
  const Window overlay =
      XCreateWindow(dpy, root, 512, 232, 256, 256, 0, 32, InputOutput, vi.visual,
                    CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel, &attrs);
  XShapeCombineRectangles(dpy, overlay, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  std::vector<char> argb(256 * 256 * 4, 0);
  for (int i = 100; i < 156; ++i) {  // a cross of opaque white
    std::memset(&argb[(128 * 256 + i) * 4], 0xFF, 4);
    std::memset(&argb[(i * 256 + 128) * 4], 0xFF, 4);
  }
  XImage* ov = XCreateImage(dpy, vi.visual, 32, ZPixmap, 0, argb.data(), 256, 256, 32, 1024);
  const Window editor = XCreateSimpleWindow(dpy, root, 160, 50, 960, 620, 0, 0, 0);
  XSelectInput(dpy, editor, ExposureMask);
  std::vector<char> frame(960 * 620 * 4, 0x20);
  XImage* ed = XCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap, 0,
                            frame.data(), 960, 620, 32, 960 * 4);
  XMapWindow(dpy, editor);
  XMapRaised(dpy, overlay);
  GC ovGc = XCreateGC(dpy, overlay, 0, nullptr);
  GC edGc = XCreateGC(dpy, editor, 0, nullptr);
  XPutImage(dpy, overlay, ovGc, ov, 0, 0, 0, 0, 256, 256);
  XSync(dpy, False);
  std::printf("mapped\n");
  std::fflush(stdout);
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == Expose) XPutImage(dpy, editor, edGc, ed, 0, 0, 0, 0, 960, 620);
  }
}

// Compares "R G B" texts at (x, y) taken from args (groups of three) with what rgbAt returns.
template <typename F>
int comparePixels(int argc, char** argv, int first, F rgbAt) {
  for (int k = first; k + 2 < argc; k += 3) {
    const int x = std::atoi(argv[k]), y = std::atoi(argv[k + 1]);
    const std::string got = rgbAt(x, y);
    if (got != argv[k + 2]) {
      std::printf("(%d, %d) is %s, not %s\n", x, y, got.c_str(), argv[k + 2]);
      return 1;
    }
  }
  return 0;
}

std::string rgbText(unsigned r, unsigned g, unsigned b) {
  return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
}

int rootPixels(Display* dpy, int argc, char** argv) {
  const Window root = DefaultRootWindow(dpy);
  return comparePixels(argc, argv, 2, [&](int x, int y) {
    XImage* img = XGetImage(dpy, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return std::string("unreadable");
    const unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return rgbText((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  });
}

int ppmPixels(int argc, char** argv) {
  if (argc < 3) return 2;
  FILE* f = std::fopen(argv[2], "rb");
  if (!f) return 2;
  int w = 0, h = 0, maxval = 0;
  const bool header = std::fscanf(f, "P6 %d %d %d", &w, &h, &maxval) == 3 && maxval == 255;
  std::fgetc(f);  // the single blank after the header
  std::vector<unsigned char> data(header ? static_cast<size_t>(w) * h * 3 : 0);
  const bool read = header && std::fread(data.data(), 1, data.size(), f) == data.size();
  std::fclose(f);
  if (!read) return 2;
  return comparePixels(argc, argv, 3, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return std::string("outside");
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return rgbText(data[i], data[i + 1], data[i + 2]);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string mode = argv[1];
  if (mode == "ppm-pixels") return ppmPixels(argc, argv);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 2;
  if (mode == "pixels") return rootPixels(dpy, argc, argv);
  if (mode == "window") return window(dpy, argc, argv);
  if (mode == "wait-compositor") return waitCompositor(dpy, argc > 2 ? std::atof(argv[2]) : 5);
  if (mode == "two-windows") return twoWindows(dpy);
  return 2;
}
