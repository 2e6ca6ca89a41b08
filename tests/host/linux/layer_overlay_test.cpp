// The layer-shell overlay's pure parts: the buffers and the bitmap's place at every scale, the
// offsets read back from the runner's top-left corner, and the start-up choice of overlay.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "host/linux/wayland/layer_geometry.h"
#include "host/linux/wayland/overlay_choice.h"
#include "host/overlay_painter.h"

namespace pinmark::linux_host {
namespace {

TEST(LayerGeometry, BuffersHoldWholeDevicePixelsAtEveryScale) {
  struct Case {
    int32_t outputScale;
    LayerGeometry want;
  };
  const Case cases[] = {
      {1, {1, 256, 256, 0, 0, 0}},
      {2, {2, 256, 128, 0, 0, 0}},
      // 256 is no multiple of 3: the buffer grows to 258 and the bitmap sits one pixel in, so its
      // centre pixel stays the buffer's centre.
      {3, {3, 258, 86, 1, 0, 0}},
      {4, {4, 256, 64, 0, 0, 0}},
      // Nonsense from the compositor: no scale below 1, none above the cap.
      {0, {1, 256, 256, 0, 0, 0}},
      {-7, {1, 256, 256, 0, 0, 0}},
      {1000, {kMaxBufferScale, 256, 16, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputScale);
    const LayerGeometry g = layerGeometry(c.outputScale, 0, 0);
    EXPECT_EQ(g, c.want);
    EXPECT_EQ(g.bufferEdge % g.scale, 0);  // the protocol's rule for scaled buffers
    EXPECT_GE(g.bufferEdge, kOverlaySize);
  }
}

TEST(LayerGeometry, OffsetsPlaceTheBitmapInSurfaceUnits) {
  struct Case {
    int32_t scale;
    int64_t dx, dy;
    int32_t subX, subY;
  };
  const Case cases[] = {
      {1, 520, -200, 520, -200},
      {2, 520, -200, 260, -100},
      {2, 5, -5, 2, -2},  // toward zero, like the centring
      {1, int64_t{1} << 40, -(int64_t{1} << 40), int32_t{1} << 24, -(int32_t{1} << 24)},
      {1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
       -(int32_t{1} << 24), int32_t{1} << 24},
  };
  for (const Case& c : cases) {
    const LayerGeometry g = layerGeometry(c.scale, c.dx, c.dy);
    EXPECT_EQ(g.subX, c.subX) << c.scale << " " << c.dx;
    EXPECT_EQ(g.subY, c.subY) << c.scale << " " << c.dy;
  }
}

TEST(LayerGeometry, OffsetsReadBackFromTheRunnersCorner) {
  // The runner centres on the screen it is told and adds the offsets; the layer surface is
  // centred by the compositor and wants the offsets alone, whatever the screen size was.
  const ScreenSize screens[] = {{1280, 720}, {1919, 1081}, {0, 0}, {100, 50}};
  const int64_t offsets[][2] = {{0, 0}, {520, -200}, {-50, 49}, {-1, 1}};
  for (ScreenSize s : screens) {
    for (const auto& o : offsets) {
      const OverlayPosition p = overlayTopLeft(s, o[0], o[1]);
      EXPECT_EQ(offsetFromCentre(s, p.x, p.y), (CentreOffset{o[0], o[1]}))
          << s.width << "x" << s.height << " " << o[0] << "," << o[1];
    }
  }
}

TEST(OverlayChoice, LayerShellWhereOfferedElseX11) {
  struct Case {
    OverlaySession session;
    bool chosen;
    OverlayKind kind;
    std::string whyOrError;  // a word the log line must hold
  };
  const Case cases[] = {
      // sway or KDE Plasma, with or without XWayland.
      {{true, true, true, ""}, true, OverlayKind::WaylandLayer, "layer"},
      {{true, true, false, ""}, true, OverlayKind::WaylandLayer, "layer"},
      // GNOME: no layer shell; the X11 window through XWayland.
      {{true, false, true, ""}, true, OverlayKind::X11Window, "XWayland"},
      // An X11 session.
      {{false, false, true, ""}, true, OverlayKind::X11Window, "X11"},
      // Overrides.
      {{true, true, true, "x11"}, true, OverlayKind::X11Window, "PINMARK_OVERLAY"},
      {{true, true, true, "wayland"}, true, OverlayKind::WaylandLayer, "layer"},
      // Nothing to show it on.
      {{true, false, false, ""}, false, {}, "DISPLAY"},
      {{false, false, false, ""}, false, {}, "WAYLAND_DISPLAY"},
      {{true, false, true, "wayland"}, false, {}, "no layer shell"},
      {{false, false, true, "wayland"}, false, {}, "no Wayland display"},
      {{true, true, false, "x11"}, false, {}, "DISPLAY"},
      {{true, true, true, "gl"}, false, {}, "x11 or wayland"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto choice = chooseOverlay(c.session, error);
    SCOPED_TRACE(c.whyOrError);
    ASSERT_EQ(choice.has_value(), c.chosen) << error;
    if (choice) {
      EXPECT_EQ(choice->kind, c.kind);
      EXPECT_NE(choice->why.find(c.whyOrError), std::string::npos) << choice->why;
    } else {
      EXPECT_NE(error.find(c.whyOrError), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace pinmark::linux_host
