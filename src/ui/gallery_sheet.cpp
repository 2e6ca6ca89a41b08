// The review sheet: cards for the palette, the primitives, the icons, the widgets in each
// state and the text sizes, laid out at fixed positions on a 1200 x 900 picture.
#include "ui/gallery_sheet.h"

#include <cstdio>
#include <memory>
#include <string>

#include "ui/anim_manager.h"
#include "ui/color_math.h"
#include "ui/icons.h"
#include "ui/input_state.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/text_fit.h"
#include "ui/ui_context.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// A mouse resting (or pressing) at a point, for showing hovered and pressed states.
InputState mouseAt(int64_t x, int64_t y, bool pressed = false) {
  InputState in;
  in.mouseX = x;
  in.mouseY = y;
  in.mouseDown = pressed;
  // Both flags go up together, which is how the first frame of a press looks. A drag already under
  // way has mouseDown without justPressed, as drawRowsCard sets up by hand.
  in.justPressed = pressed;
  return in;
}

// A mouse far from everything.
InputState mouseAway() {
  // The sheet's boxes all have positive coordinates, so this point hits none of them and widgets
  // show their resting state.
  return mouseAt(-1000, -1000);
}

// Cuts after the last slash or backslash, whichever comes later, so both path styles work. A path
// with neither is returned whole, and one ending in a separator gives an empty name.
std::string fileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Draws the background, title and border of one card. It paints over the whole box, so callers run
// it before they draw the card's content.
void card(const RgbaView& dst, FontManager& fm, int64_t x, int64_t y, int64_t w, int64_t h,
          const char* title) {
  fillRoundedRect(dst, x, y, w, h, 12, ColorCardBg);
  // The title strip ends in the card's own colour, so it fades out without a visible edge, and it
  // uses the same radius of 12 so the top corners coincide. The outline follows because the strip
  // would otherwise cover the top border.
  fillVGradientRoundedRect(dst, x, y, w, 30, 12, false, Color{20, 26, 38, 255}, ColorCardBg);
  strokeRoundedRect(dst, x, y, w, h, 12, ColorBorderSubtle);
  fm.drawTextMidY(dst, title, 13, true, x + 16, y + 17, ColorTextMuted);
}

void caption(const RgbaView& dst, FontManager& fm, int64_t x, int64_t y, const char* text) {
  fm.drawText(dst, text, 9, x, y, ColorTextDim);
}

// ---------------------------------------------------------------------------------------------

void drawHeader(const RgbaView& dst, FontManager& fm) {
  fillHGradientRect(dst, 0, 0, kGalleryWidth, 48, ColorHeaderBg, Color{14, 20, 32, 255});
  // Row 47 is the last of the 48 header rows, so the rule closes the header instead of lying below
  // it.
  fillRectBlend(dst, 0, 47, kGalleryWidth, 1, ColorBorderSubtle);
  drawCrosshairIcon(dst, 30, 24, ColorAccent);
  fm.drawTextMidY(dst, "Pinmark interface toolkit", 18, true, 48, 24, ColorText);
  const std::string regular =
      fm.regularFontPath().empty() ? "7x13" : fileName(fm.regularFontPath());
  const std::string bold = fm.boldFontPath().empty() ? "7x13" : fileName(fm.boldFontPath());
  const std::string fonts = "regular " + regular + "   bold " + bold;
  // Measured with the same size and weight as it is drawn, because the line is right-aligned by
  // hand: a width of 300 gives x = 1200 - 20 - 300 = 880.
  const int64_t tw = fm.measureStyled(fonts, 12, false).w;
  fm.drawTextMidY(dst, fonts, 12, false, kGalleryWidth - 20 - tw, 24, ColorTextDim);
}

void drawPaletteCard(const RgbaView& dst, FontManager& fm) {
  const int64_t x0 = 16, y0 = 60;
  card(dst, fm, x0, y0, 1168, 132, "Palette");
  // Fills nine columns row by row: entry 10 is column 1, row 1, at x = 16 + 14 + 128 = 158 and y =
  // 60 + 34 + 32 = 126. The card has room for three rows, 27 colours; a fourth would run past its
  // bottom edge and into the cards below, so a longer palette needs a new layout.
  for (size_t i = 0; i < kPalette.size(); ++i) {
    const int64_t col = static_cast<int64_t>(i % 9), row = static_cast<int64_t>(i / 9);
    const int64_t x = x0 + 14 + col * 128, y = y0 + 34 + row * 32;
    const Color c = kPalette[i].color;
    fillRoundedRect(dst, x, y, 24, 24, 6, c);
    strokeRoundedRect(dst, x, y, 24, 24, 6, ColorBorderMed);
    // Skipping the prefix is plain pointer arithmetic, so every palette name must have at least
    // five characters.
    fm.drawText(dst, kPalette[i].name + 5, 9, x + 30, y - 1, ColorTextSoft);  // without "Color"
    char hex[32];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X  %d", c.r, c.g, c.b, c.a);
    fm.drawText(dst, hex, 9, x + 30, y + 11, ColorTextDim);
  }
}

void drawPrimitivesCard(const RgbaView& dst, FontManager& fm) {
  const int64_t x0 = 16, y0 = 204;
  card(dst, fm, x0, y0, 580, 300, "Primitives");
  // Rounded rectangles: radii 0, 4, 8, 16 and 100 (a pill), filled and outlined.
  const int64_t radii[] = {0, 4, 8, 16, 100};
  // Fill and outline share x, size and radius, so their edges can be compared one above the other.
  // The fifth box ends at x0 + 392, just short of the overlapping boxes at x0 + 406.
  for (int i = 0; i < 5; ++i) {
    const int64_t x = x0 + 16 + i * 78;
    fillRoundedRect(dst, x, y0 + 40, 64, 36, radii[i], ColorAccent);
    strokeRoundedRect(dst, x, y0 + 84, 64, 36, radii[i], ColorText);
    char label[16];
    std::snprintf(label, sizeof label, "r %d", static_cast<int>(radii[i]));
    caption(dst, fm, x, y0 + 124, label);
  }
  // Translucent fill over an outline, and a clamped radius on a 40 x 22 box.
  fillRoundedRect(dst, x0 + 406, y0 + 40, 64, 36, 10, ColorGreen);
  fillRoundedRect(dst, x0 + 424, y0 + 52, 64, 36, 10, Color{192, 132, 252, 140});
  strokeRoundedRect(dst, x0 + 500, y0 + 40, 40, 22, 100, ColorWarn);
  fillRoundedRect(dst, x0 + 500, y0 + 70, 40, 22, 100, ColorDanger);
  caption(dst, fm, x0 + 406, y0 + 124, "alpha 140, r 100 on 40 x 22");

  // Discs of fractional radii at fractional centres, rings and dashed circles.
  const double discs[] = {0.4, 1.5, 2.5, 4.25, 6, 9.5};
  // cx moves on by each disc's diameter plus 14, so the gap between neighbours is 14 plus the
  // difference of their radii: 14 + 6 - 9.5 = 10.5 before the last disc. The first centre is at x0
  // + 26.5, the second at x0 + 26.5 + 14.8 = x0 + 41.3.
  double cx = static_cast<double>(x0) + 26;
  for (double r : discs) {
    fillCircleAA(dst, cx + 0.5, static_cast<double>(y0) + 164.5, r, ColorText);
    cx += 2 * r + 14;
  }
  strokeCircleAA(dst, static_cast<double>(x0) + 220, static_cast<double>(y0) + 164, 6, 1,
                 ColorAccent);
  strokeCircleAA(dst, static_cast<double>(x0) + 252, static_cast<double>(y0) + 164, 9, 2,
                 ColorPurple);
  strokeCircleAA(dst, static_cast<double>(x0) + 288, static_cast<double>(y0) + 164, 12.5, 1.5,
                 ColorGreen);
  strokeDashedCircle(dst, static_cast<double>(x0) + 340, static_cast<double>(y0) + 164, 14,
                     ColorAccent);
  strokeDashedCircle(dst, static_cast<double>(x0) + 400, static_cast<double>(y0) + 164, 20,
                     ColorText);
  // Lines in several directions from one point.
  const double lx = static_cast<double>(x0) + 490, ly = static_cast<double>(y0) + 164;
  // Sixteen offsets about 24 pixels long and some 22.5 degrees apart, for example (22, 9) with
  // length 23.8. They cover each octant in both directions, so a fault in one slope or sign shows
  // as an uneven star.
  const double ends[][2] = {{24, 0},   {22, 9},  {17, 17},  {9, 22},   {0, 24},    {-9, 22},
                            {-17, 17}, {-22, 9}, {-24, 0},  {-22, -9}, {-17, -17}, {-9, -22},
                            {0, -24},  {9, -22}, {17, -17}, {22, -9}};
  for (const auto& e : ends)
    drawLineAA(dst, lx, ly, lx + e[0], ly + e[1], ColorTextMuted);
  caption(dst, fm, x0 + 16, y0 + 192,
          "discs 0.4 1.5 2.5 4.25 6 9.5   rings   dashed r 14, r 20   lines");

  // The four gradients.
  const int64_t gy = y0 + 214;
  fillHGradientRect(dst, x0 + 16, gy, 124, 56, ColorAccent, ColorPurple);
  fillVGradientRect(dst, x0 + 156, gy, 124, 56, ColorGreen, ColorNavBg);
  fillHGradientRoundedRect(dst, x0 + 296, gy, 124, 56, 14, true, ColorWarn, ColorDanger);
  // The lower end has alpha 0, so this gradient changes colour and fades into the card at the same
  // time.
  fillVGradientRoundedRect(dst, x0 + 436, gy, 124, 56, 14, false, ColorText,
                           withAlpha(ColorAccent, 0));
  caption(dst, fm, x0 + 16, gy + 62, "horizontal");
  caption(dst, fm, x0 + 156, gy + 62, "vertical");
  caption(dst, fm, x0 + 296, gy + 62, "horizontal, rounded");
  caption(dst, fm, x0 + 436, gy + 62, "vertical, top rounded");
}

void drawIconsCard(const RgbaView& dst, FontManager& fm) {
  const int64_t x0 = 608, y0 = 204;
  card(dst, fm, x0, y0, 576, 96, "Icons");
  using IconFn = void (*)(const RgbaView&, int64_t, int64_t, Color);
  // Only icons with this exact signature fit the table. The chevron needs a direction and the logo
  // takes no colour, so both are drawn separately.
  const IconFn icons[] = {drawPaletteIcon, drawCrosshairIcon, drawGlobeIcon, drawSearchIcon,
                          drawPlusIcon,    drawShareIcon,     drawUserIcon,  drawGearIcon,
                          drawLogoutIcon,  drawPencilIcon,    drawLinkIcon};
  const Color colors[] = {ColorText, ColorAccent};
  for (int row = 0; row < 2; ++row) {
    const int64_t cy = y0 + 48 + row * 28;
    const Color c = colors[row];
    int64_t cx = x0 + 28;
    for (IconFn icon : icons) {
      icon(dst, cx, cy, c);
      cx += 36;
    }
    // cx has been left one step past the last table icon, so the two chevrons continue the same
    // 36-pixel grid.
    drawChevronIcon(dst, cx, cy, true, c);
    cx += 36;
    drawChevronIcon(dst, cx, cy, false, c);
  }
  // The 13 counts the eleven table icons and two chevrons, and must grow with the table or the
  // logo will overlap the row. The height y0 + 62 is midway between the rows at y0 + 48 and y0 +
  // 76.
  drawGoogleLogo(dst, x0 + 28 + 13 * 36 + 20, y0 + 62);
}

void drawButtonsCard(const RgbaView& dst, FontManager& fm) {
  const int64_t x0 = 16, y0 = 516;
  card(dst, fm, x0, y0, 580, 368, "Buttons, fields and switches");
  // The clock returns the same instant on every call, so no time passes between widgets and the
  // picture doesn't depend on when it is drawn. The manager is local, so no animation state
  // carries over from an earlier sheet.
  AnimManager am([] { return std::chrono::steady_clock::time_point(); });

  // Pill buttons: rest, hovered, pressed, and active in three accents.
  struct Pill {
    const char* label;
    bool hover, press, active;
    Color accent;
  };
  const Pill pills[] = {
      {"Rest", false, false, false, ColorAccent},  {"Hover", true, false, false, ColorAccent},
      {"Pressed", true, true, false, ColorAccent}, {"Active", false, false, true, ColorAccent},
      {"Purple", false, false, true, ColorPurple}, {"Green", false, false, true, ColorGreen}};
  for (int i = 0; i < 6; ++i) {
    const Rect box{x0 + 16 + i * 92, y0 + 40, 84, 30};
    const Pill& p = pills[i];
    // The point (40, 15) lies inside the 84 x 30 box. The press flag counts only together with
    // hover; without it the mouse is away and up.
    InputState in = p.hover ? mouseAt(box.x + 40, box.y + 15, p.press) : mouseAway();
    drawPillButton(Ui{dst, fm, in, am}, box, p.label,
                   {.radius = 15, .active = p.active, .accent = p.accent});
  }

  // Text fields: placeholder at rest and hovered, focused empty and with text, masked.
  struct Field {
    const char* id;
    const char* value;
    const char* placeholder;
    bool masked, hover, focused;
  };
  const Field fields[] = {{"f_rest", "", "Search or KV- code", false, false, false},
                          {"f_hover", "", "Hovered field", false, true, false},
                          {"f_focus_empty", "", "Focused, empty", false, false, true},
                          {"f_focus", "Night Owl", "Name", false, false, true},
                          {"f_masked", "secret", "Password", true, false, false},
                          {"f_masked_focus", "abc", "Password", true, false, true}};
  for (int i = 0; i < 6; ++i) {
    // Two columns, filled left to right: field 3 is column 1, row 1, at x0 + 298 and y0 + 130.
    const Rect box{x0 + 16 + (i % 2) * 282, y0 + 86 + (i / 2) * 44, 266, 34};
    const Field& f = fields[i];
    InputState in = f.hover ? mouseAt(box.x + 100, box.y + 17) : mouseAway();
    // Focus goes by id, so the id stored here has to be the one passed to drawTextInput. Each
    // field has its own InputState, which lets several look focused on one sheet.
    if (f.focused) in.focusedId = f.id;
    drawTextInput(Ui{dst, fm, in, am}, f.id, box, f.value,
                  {.placeholder = f.placeholder, .masked = f.masked});
  }

  // Plain switches off and on, and animated switches off, on and half-way.
  const int64_t sy = y0 + 232;
  InputState away = mouseAway();
  const Ui ui{dst, fm, away, am};
  bool off = false, on = true;
  drawSwitch(ui, {x0 + 16, sy}, off);
  drawSwitch(ui, {x0 + 72, sy}, on);
  caption(dst, fm, x0 + 16, sy + 28, "plain off, on");
  bool animOff = false, animOn = true, animMid = true;
  drawAnimatedSwitch(ui, "g_off", {x0 + 160, sy}, animOff);
  drawAnimatedSwitch(ui, "g_on", {x0 + 216, sy}, animOn);
  // The entry has to be set before the switch with the same id is drawn. As the clock stands
  // still, no time passes that would carry it on towards 1.
  am.switches["g_mid"] = 0.45;  // part-way through a flip to on
  drawAnimatedSwitch(ui, "g_mid", {x0 + 272, sy}, animMid);
  caption(dst, fm, x0 + 160, sy + 28, "animated off, on, mid-flip");

  // Crosshair preview backdrops, small (no ring) and large (dashed ring).
  drawCrosshairPreviewBg(ui, {x0 + 352, sy - 4, 64, 40}, 8);
  drawCrosshairPreviewBg(ui, {x0 + 428, sy - 4, 136, 112}, 10);
  caption(dst, fm, x0 + 352, sy + 40, "previews");

  // Text helpers: truncation and wrapping.
  const int64_t ty = y0 + 290;
  // The limit of 180 ends this text at x0 + 196, ten pixels before the wrapped lines. Their limit
  // of 220 ends at x0 + 426, two pixels before the large preview, which reaches down beside them.
  const std::string cut =
      truncateText(fm, "A crosshair name far too long for its box", 12, false, 180);
  fm.drawText(dst, cut, 12, x0 + 16, ty, ColorTextSoft);
  const auto lines = wrapTextLines(
      fm, "Word wrap keeps whole words on each line and shortens only the last line of all", 12,
      220, 3);
  int64_t ly = ty;
  for (const std::string& line : lines) {
    fm.drawText(dst, line, 12, x0 + 206, ly, ColorTextMuted);
    ly += 18;
  }
}

void drawRowsCard(const RgbaView& dst, FontManager& fm) {
  const int64_t x0 = 608, y0 = 312, w = 576;
  card(dst, fm, x0, y0, w, 288, "Settings rows");
  AnimManager am([] { return std::chrono::steady_clock::time_point(); });
  bool outlines = true, dot = false;
  InputState away = mouseAway();
  drawSettingToggleRow(Ui{dst, fm, away, am}, "toggle_outlines", {x0, y0 + 34, w, 44}, "Outlines",
                       outlines);
  // y0 + 100 is the middle of the second row, which spans y0 + 78 to y0 + 122.
  InputState hover = mouseAt(x0 + 100, y0 + 100);
  drawSettingToggleRow(Ui{dst, fm, hover, am}, "toggle_center_dot", {x0, y0 + 78, w, 44},
                       "Center Dot (hovered, plain switch)", dot, {.plainSwitch = true});

  // Slider rows: at the minimum, in the middle (hovered over its track), at the maximum,
  // while dragged (a linked sub-item), and with a formatter.
  struct Slider {
    const char* id;
    const char* label;
    double value;
    SliderRange range;
    RowStyle style;
    bool hovered, dragged;
  };
  const Slider sliders[] = {
      {"in_th", "Thickness (min)", 1, {.min = 1, .max = 10, .step = 1}, {}, false, false},
      {"in_gap", "Gap (hovered)", -2.5, {.min = -10, .max = 10, .step = 0.5}, {}, true, false},
      {"in_hlen",
       "Length",
       20,
       {.min = 0, .max = 20, .step = 1},
       {.subItem = true, .linked = true},
       false,
       true},
      {"in_op",
       "Opacity (max)",
       1,
       {.min = 0, .max = 1, .step = 0.05, .format = formatFloatCompact},
       {.subItem = true},
       false,
       false},
  };
  Rect row{x0, y0 + 122, w, 40};
  for (const Slider& s : sliders) {
    // The track comes from the row's layout function, so the simulated mouse follows if the layout
    // changes.
    const Rect track = sliderRowLayout(row).track;
    InputState in = mouseAway();
    // The button is up, so the row should show its own value. The mouse is at a third of the track
    // while -2.5 lies at 7.5 / 20 = 0.375, so the two can be told apart.
    if (s.hovered) in = mouseAt(track.x + track.w / 3, row.y + 24);
    if (s.dragged) {
      in = mouseAt(track.right() + 30, row.y + 60);  // held and pulled beyond the track's end
      // mouseDown without justPressed stands for a press begun earlier. The mouse is below the
      // 40-pixel row, so only activeId ties it to this slider, whose value of 20 is already the
      // maximum.
      in.mouseDown = true;
      in.activeId = s.id;
    }
    // A working copy, because the table is const; whatever the row does to it is dropped after
    // this pass.
    double v = s.value;
    drawSettingSliderRow(Ui{dst, fm, in, am}, s.id, row, s.label, v, s.range, s.style);
    row.y += 40;
  }
}

void drawTextCard(const RgbaView& dst, FontManager& fm) {
  const int64_t x0 = 608, y0 = 612;
  card(dst, fm, x0, y0, 576, 272, "Text");
  int64_t y = y0 + 34;
  for (int size = 9; size <= 18; ++size) {
    char sample[48];
    std::snprintf(sample, sizeof sample, "%d Quick fox 09", size);
    const double pts = size;
    fm.drawStyled(dst, sample, pts, false, x0 + 16, y, ColorText);
    fm.drawStyled(dst, sample, pts, true, x0 + 196, y, ColorAccent);
    // Both weights share y, and the step is the regular weight's line height, so spacing grows
    // with the size.
    y += fm.measureStyled(sample, pts, false).h;
  }
  // The built-in face, used when no font loads: printable ASCII and a box for the rest.
  static const std::unique_ptr<FontManager> kBitmapOnly =
      FontManager::fromSearchLists(FontSearchLists{});
  // Twenty characters a row take 140 pixels, which fits between x0 + 396 and the card's edge at x0
  // + 576. The escaped bytes at the end are two UTF-8 characters outside ASCII, there to show the
  // box.
  const char* rows[] = {" !\"#$%&'()*+,-./0123", "456789:;<=>?@ABCDEFG", "HIJKLMNOPQRSTUVWXYZ[",
                        "\\]^_`abcdefghijklmno", "pqrstuvwxyz{|}~ \xC3\xA9\xE2\x82\xAC"};
  int64_t by = y0 + 40;
  caption(dst, fm, x0 + 396, y0 + 30 - 4, "built-in 7 x 13");
  for (const char* row : rows) {
    kBitmapOnly->drawText(dst, row, 12, x0 + 396, by, ColorTextSoft);
    by += 15;
  }
}

}  // namespace

// The image is sized before its view is taken, so the view describes the new pixels. The
// background comes next because everything else is blended over it; the cards occupy separate
// rectangles.
void drawGallerySheet(RgbaImage& sheet, FontManager& fm) {
  sheet.reset(kGalleryWidth, kGalleryHeight);
  const RgbaView dst = sheet.view();
  fillRectBlend(dst, 0, 0, kGalleryWidth, kGalleryHeight, ColorAppBg);
  drawHeader(dst, fm);
  drawPaletteCard(dst, fm);
  drawPrimitivesCard(dst, fm);
  drawIconsCard(dst, fm);
  drawButtonsCard(dst, fm);
  drawRowsCard(dst, fm);
  drawTextCard(dst, fm);
}

}  // namespace pinmark
