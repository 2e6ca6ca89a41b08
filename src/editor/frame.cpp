// One editor frame: the layers in drawing order (header, page, menus, colour picker, dialog,
// toast), the routing of the frame's mouse press to the layer it belongs to, and the write-back
// of an edit to the settings, the cloud sync and the host.
#include <algorithm>
#include <mutex>
#include <optional>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/ops/cloud_sync.h"
#include "ui/palette.h"

namespace pinmark {

namespace {

constexpr int64_t kHeaderHeight = 54;
constexpr int64_t kMenuTop = 49;
constexpr int64_t kMenuRightMargin = 18;

// The layer a press belongs to. A press inside an open menu, the colour picker, an open
// dialog or the toast reaches that layer alone: the layers under it never see it, so a press
// on a menu row cannot also move the slider beneath. Elsewhere the press goes through the
// layers in drawing order, and each may consume it.
enum class PressOwner { Everyone, PresetMenu, ProfileMenu, Picker, Dialog, Toast };

bool pickerShown(const Editor& ed) {
  return ed.colorPickerOpen && ed.ActivePage == kPageEditor && ed.ActiveTab == kTabGeneral;
}

bool profileMenuShown(const Editor& ed) {
  return ed.profileMenuOpen && !ed.State.AuthUser.empty();
}

bool presetMenuShown(const Editor& ed) {
  return ed.PresetMenuOpen && ed.ActivePage == kPageEditor;
}

bool contains(const Rect& r, const InputState& in) {
  return isHover(in, r);
}

// The owner of the frame's press among the layers drawn over the header, topmost first. The
// preset menu hangs from the command bar, whose place is known only once the header is drawn;
// no header control reaches down into it.
PressOwner ownerAboveHeader(Editor& ed, int64_t w, int64_t h) {
  const InputState& in = ed.Input;
  if (const std::optional<Rect> toast = toastRect(ed, w, h); toast && contains(*toast, in)) {
    return PressOwner::Toast;
  }
  if (!ed.activeModal.empty()) return PressOwner::Dialog;
  if (pickerShown(ed) && contains(colorPickerRect(ed, w, h), in)) return PressOwner::Picker;
  if (profileMenuShown(ed) &&
      contains(profileMenuRect(SaturatingSub(w, kMenuRightMargin), kMenuTop), in)) {
    return PressOwner::ProfileMenu;
  }
  return PressOwner::Everyone;
}

}  // namespace

void Editor::Render(const RgbaView& dst) {
  std::lock_guard lock(mu);
  const int64_t w = dst.bounds.width(), h = dst.bounds.height();
  if (w < 100 || h < 100) {
    Input.JustPressed = false;  // nothing is drawn, so nothing may act on the press later
    return;
  }

  if (!anim) anim = NewAnimManager(clockFunction());
  const bool switchesMoving = anim->Update();
  stillAnimating =
      pageAnim.Update(activeModal, statusToast, anim->frameSeconds()) || switchesMoving;
  if (!statusToast.empty() && pageAnim.ToastTimer == 0) statusToast.clear();

  FillRectBlend(dst, 0, 0, w, h, ColorAppBg);
  const Ui ui{dst, Fonts, Input, *anim};

  const bool pressed = Input.JustPressed;
  const bool hadDialog = !activeModal.empty();
  PressOwner owner = pressed ? ownerAboveHeader(*this, w, h) : PressOwner::Everyone;
  // Hands the press to one layer: the owner gets it back, the others see none.
  const auto pressFor = [&](PressOwner layer) { Input.JustPressed = pressed && owner == layer; };
  if (owner != PressOwner::Everyone) Input.JustPressed = false;

  const HeaderResult header = drawHeader(*this, ui, w);
  bool changed = header.changed;

  if (owner == PressOwner::Everyone && Input.JustPressed && presetMenuShown(*this) &&
      contains(presetMenuRect(*this, header.barX, kMenuTop, header.barW, h), Input)) {
    owner = PressOwner::PresetMenu;
    Input.JustPressed = false;
  }

  if (ActivePage == kPageCommunity) {
    changed |= drawCommunityView(*this, ui, Rect{0, kHeaderHeight, w, h - kHeaderHeight});
  } else {
    const int64_t sw = w < 1280 ? 248 : 280;
    drawPreviewSidebar(*this, ui, Rect{18, 70, sw, h - 86});
    // In a window too narrow for both cards the settings card has no width left.
    changed |= drawSettingsCard(*this, ui,
                                Rect{18 + sw + 16, 70, std::max<int64_t>(w - sw - 52, 0), h - 86});
  }

  // Each layer that owns the press gets it alone; a press that belongs to everyone keeps
  // flowing down the layers as they leave it.
  const auto drawOwnedLayer = [&](PressOwner layer, auto draw) {
    if (owner == layer) pressFor(layer);
    changed |= draw();
    if (owner == layer) Input.JustPressed = false;
  };
  if (presetMenuShown(*this)) {
    drawOwnedLayer(PressOwner::PresetMenu, [&] {
      return drawPresetDropdownMenu(*this, ui, header.barX, kMenuTop, header.barW);
    });
  }
  if (profileMenuShown(*this)) {
    drawOwnedLayer(PressOwner::ProfileMenu, [&] {
      return drawProfileDropdownMenu(*this, ui, w - kMenuRightMargin, kMenuTop);
    });
  }
  if (pickerShown(*this)) {
    drawOwnedLayer(PressOwner::Picker, [&] { return drawColorPickerPopover(*this, ui, w, h); });
  }

  if (!activeModal.empty()) {
    // A dialog opened during this frame does not receive the press that opened it.
    Input.JustPressed = hadDialog ? pressed && owner == PressOwner::Dialog : false;
    drawModal(*this, ui, w, h);
  }
  if (!statusToast.empty()) {
    if (owner == PressOwner::Toast) pressFor(PressOwner::Toast);
    drawToast(*this, ui, w, h);
  }
  Input.JustPressed = false;

  if (changed) {
    syncToConfig();
    scheduleCloudSync(*this, State.ActivePreset, State.Config);
    configChanged();
  }
}

}  // namespace pinmark
