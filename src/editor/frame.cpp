// One editor frame: the layers in drawing order (header, page, menus, colour picker, dialog,
// toast), which of them the mouse is over, and the write-back of an edit to the settings, the
// cloud sync and the host.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "base/checked_math.h"
#include "editor/editor.h"
#include "editor/frame_parts.h"
#include "editor/ops/cloud_sync.h"
#include "editor/ops/community_ops.h"
#include "editor/preset_store.h"
#include "editor/slider_number.h"
#include "ui/palette.h"
#include "ui/primitives.h"

namespace pinmark {

namespace {

// Where the layers under the mouse's owner see the mouse: far outside every control, but close
// enough that no control's arithmetic with it can overflow.
constexpr int64_t kMouseElsewhere = -1'000'000;

// The layers of a frame, bottom to top.
enum class Layer { Header, Page, PresetMenu, ProfileMenu, Picker, Dialog, Toast };

// The layer that owns the mouse in this frame: the topmost open menu, colour picker or toast
// that the mouse is over, or an open dialog (which covers the whole window). The layers beneath
// it neither see its press nor hover under it, so a press on a menu row cannot also move the
// slider beneath, and rows under a menu do not light up. Without an owner the press goes
// through the layers in drawing order, and each may consume it.
struct MouseOwner {
  std::optional<Layer> layer;

  bool hides(Layer l) const { return layer && l < *layer; }
  bool is(Layer l) const { return layer == l; }
};

bool pickerShown(const Editor& ed) {
  return ed.colorPickerOpen && ed.activePage == kPageEditor && ed.activeTab == kTabGeneral;
}

bool profileMenuShown(const Editor& ed) {
  return ed.profileMenuOpen && !ed.state.authUser.empty();
}

bool presetMenuShown(const Editor& ed) {
  return ed.presetMenuOpen && ed.activePage == kPageEditor;
}

// The owner among the layers over the header, topmost first. The preset menu hangs from the
// command bar, whose place is known only once the header is drawn; no header control reaches
// down into it, so it is looked for after the header.
MouseOwner ownerOverTheHeader(Editor& ed, int64_t w, int64_t h) {
  const InputState& in = ed.input;
  if (const std::optional<Rect> toast = toastRect(ed, w, h); toast && isHover(in, *toast)) {
    return {Layer::Toast};
  }
  if (!ed.activeModal.empty()) return {Layer::Dialog};
  if (pickerShown(ed) && isHover(in, colorPickerRect(ed, w, h))) return {Layer::Picker};
  if (profileMenuShown(ed) && isHover(in, profileMenuLayout(w).menu)) {
    return {Layer::ProfileMenu};
  }
  return {};
}

// Shows each layer the mouse as its place in the frame allows; puts the real mouse back when
// the frame ends.
class MouseRouting {
 public:
  MouseRouting(InputState& in, MouseOwner owner, bool hadDialog)
      : in_(in),
        owner_(owner),
        x_(in.mouseX),
        y_(in.mouseY),
        pressed_(in.justPressed),
        dragging_(!in.activeId.empty()),
        hadDialog_(hadDialog) {}
  ~MouseRouting() {
    in_.mouseX = x_;
    in_.mouseY = y_;
    in_.justPressed = false;
  }
  MouseRouting(const MouseRouting&) = delete;
  MouseRouting& operator=(const MouseRouting&) = delete;

  void setOwner(MouseOwner owner) { owner_ = owner; }
  const MouseOwner& owner() const { return owner_; }

  // Before drawing layer l. Without an owner the press flows on as the layers drawn so far
  // left it, except that a dialog opened during this frame does not receive the press that
  // opened it.
  void enter(Layer l) {
    pressSeen_ = false;
    if (owner_.hides(l)) {
      in_.justPressed = false;
      // A drag follows the real mouse wherever it goes, also under a menu.
      if (!dragging_) in_.mouseX = in_.mouseY = kMouseElsewhere;
      return;
    }
    in_.mouseX = x_;
    in_.mouseY = y_;
    if (owner_.is(l)) {
      in_.justPressed = pressed_ && (l != Layer::Dialog || hadDialog_);
    } else if (owner_.layer || (l == Layer::Dialog && !hadDialog_)) {
      in_.justPressed = false;
    }
    pressSeen_ = in_.justPressed;
  }
  // After drawing layer l: the owner's press reaches no other layer.
  void leave(Layer l) {
    if (pressSeen_ && !in_.justPressed) pressUsed_ = true;
    if (owner_.is(l)) in_.justPressed = false;
  }
  // A control of some layer acted on this frame's press (and used it up).
  bool pressUsed() const { return pressUsed_; }

 private:
  InputState& in_;
  MouseOwner owner_;
  const int64_t x_, y_;
  const bool pressed_, dragging_, hadDialog_;
  bool pressSeen_ = false, pressUsed_ = false;
};

}  // namespace

void Editor::render(const RgbaView& dst) {
  const int64_t w = dst.bounds.width(), h = dst.bounds.height();
  if (w < kMinimumDrawnEdge || h < kMinimumDrawnEdge) {
    input.justPressed = false;  // nothing is drawn, so nothing may act on the press later
    return;
  }

  if (!anim) anim = makeAnimManager(clockFunction());
  const bool switchesMoving = anim->update();
  stillAnimating =
      pageAnim.update(activeModal, statusToast, anim->frameSeconds()) || switchesMoving;
  if (!statusToast.empty() && pageAnim.toastTimer == 0) statusToast.clear();

  // The window's background, except where an opaque fill made later in this frame paints every
  // pixel whatever lies beneath: the header bar (the header's first fill) and, on the Editor
  // page, the solid parts of its two cards (each card's first fill). A press may switch the page
  // in the header, so the cards are left out only in frames without one; the header draws inside
  // its bar, and the cards are filled after it.
  static_assert(ColorHeaderBg.a == 255 && ColorCardBg.a == 255);
  const bool cardsFillTheirPlaces = activePage != kPageCommunity && !input.justPressed;
  {
    const PageLayout cards = pageLayout(w, h);
    const std::array<Rect, 2> preview = roundedRectSolidParts(cards.preview, kCardRadius);
    const std::array<Rect, 2> settings = roundedRectSolidParts(cards.settings, kCardRadius);
    const std::array<Rect, 5> hidden = {Rect{0, 0, w, kHeaderHeight}, preview[0], preview[1],
                                        settings[0], settings[1]};
    fillRectAround(dst, Rect{0, 0, w, h}, ColorAppBg,
                   std::span<const Rect>(hidden).first(cardsFillTheirPlaces ? 5 : 1));
  }
  const Ui ui{dst, fonts, input, *anim};
  // A press that nothing uses and no text field takes (empty space, a slider, a row) takes the
  // keyboard from the focused field.
  const bool framePress = input.justPressed;
  input.pressTookFocus = false;
  // A press anywhere but on the number box being typed into applies its entry before anything
  // else acts on the press.
  if (framePress && focusedSliderNumber(*this) && !isHover(input, sliderNumberBox)) {
    applySliderNumber(*this);
  }
  const std::string focusBefore = framePress ? input.focusedId : std::string();
  MouseRouting mouse(input, ownerOverTheHeader(*this, w, h), !activeModal.empty());
  bool changed = false;

  // A picker uncovered by this frame's press (on the General tab or the Editor page) was not on
  // screen when the press came, so the press is not its to close it with.
  const bool pickerWasShown = pickerShown(*this);
  const HeaderLayout header = editorHeaderLayout(*this, w);
  mouse.enter(Layer::Header);
  drawHeader(*this, ui, header);
  mouse.leave(Layer::Header);

  if (!mouse.owner().layer && presetMenuShown(*this) &&
      isHover(input, editorPresetMenuLayout(*this, header.commandBar, h).menu)) {
    mouse.setOwner({Layer::PresetMenu});
  }

  mouse.enter(Layer::Page);
  if (cardsFillTheirPlaces && activePage == kPageCommunity) {
    // Not reached while a press is the only way the header switches pages; kept so that the
    // background can never be missing under a page without the cards.
    const PageLayout cards = pageLayout(w, h);
    for (const Rect& part : roundedRectSolidParts(cards.preview, kCardRadius))
      fillRectBlend(dst, part, ColorAppBg);
    for (const Rect& part : roundedRectSolidParts(cards.settings, kCardRadius))
      fillRectBlend(dst, part, ColorAppBg);
  }
  if (activePage == kPageCommunity) {
    // Showing the page loads the list once (and again after whatever clears commLoaded).
    if (!commLoaded && !commLoading) startCommunityFetch(*this);
    drawCommunityView(*this, ui, pageLayout(w, h).page);
  } else {
    const PageLayout page = pageLayout(w, h);
    drawPreviewSidebar(*this, ui, page.preview);
    changed |= drawSettingsCard(*this, ui, page.settings);
  }
  mouse.leave(Layer::Page);

  if (presetMenuShown(*this)) {
    mouse.enter(Layer::PresetMenu);
    drawPresetDropdownMenu(*this, ui, editorPresetMenuLayout(*this, header.commandBar, h));
    mouse.leave(Layer::PresetMenu);
  }
  if (profileMenuShown(*this)) {
    mouse.enter(Layer::ProfileMenu);
    drawProfileDropdownMenu(*this, ui, profileMenuLayout(w));  // sign-out saves itself
    mouse.leave(Layer::ProfileMenu);
  }
  if (pickerShown(*this)) {
    mouse.enter(Layer::Picker);
    const bool pressed = input.justPressed;
    if (!pickerWasShown) input.justPressed = false;
    changed |= drawColorPickerPopover(*this, ui, w, h);
    if (!pickerWasShown) input.justPressed = pressed;
    mouse.leave(Layer::Picker);
  }
  if (!activeModal.empty()) {
    mouse.enter(Layer::Dialog);
    drawModal(*this, ui, w, h);
    mouse.leave(Layer::Dialog);
  }
  if (!statusToast.empty()) {
    mouse.enter(Layer::Toast);
    drawToast(*this, ui, w, h);
    mouse.leave(Layer::Toast);
  }

  if (framePress && !mouse.pressUsed() && !input.pressTookFocus && !input.focusedId.empty() &&
      input.focusedId == focusBefore) {
    dropFocus(*this);
  }
  if (changed) crosshairEdited(*this);
}

}  // namespace pinmark
