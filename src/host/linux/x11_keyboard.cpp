// The keyboard through xkbcommon: the keymap of the core keyboard, XInput2 raw key events for
// the global hotkeys, and keysyms and composed text for the editor window.
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <clocale>
#include <cstdlib>

#include "host/linux/x11_host.h"
//
#include <X11/Xlib-xcb.h>

namespace pinmark::linux_host {

// Turns key events into hotkey actions and into keysyms with text, both from one xkb keymap. start
// must run first: it makes the context and finds the device that reloadKeymap needs, then loads
// the keymap, the compose table and the raw event selection. Raw keys pass through levelZeroKeysym
// to tracker_. Editor keys use state_, overwritten from each event, and then the compose state,
// which lasts from one press to the next.
X11Keyboard::X11Keyboard(X11Connection& x) : x_(x), tracker_(defaultKeyBindings()) {}

X11Keyboard::~X11Keyboard() {
  if (compose_) xkb_compose_state_unref(compose_);
  if (composeTable_) xkb_compose_table_unref(composeTable_);
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (ctx_) xkb_context_unref(ctx_);
}

// The XInput check comes last on purpose: when only that fails, the keymap and compose state are
// already in place and editorKey still works.
bool X11Keyboard::start(std::string& error) {
  xcb_connection_t* conn = XGetXCBConnection(x_.dpy);
  if (!xkb_x11_setup_xkb_extension(
          conn, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
          XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
    error = "the X server lacks XKB";
    return false;
  }
  ctx_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!ctx_) {
    error = "xkbcommon could not make a context";
    return false;
  }
  // A failure gives -1, with which no keymap can be loaded, so the keymap_ check below covers it.
  deviceId_ = xkb_x11_get_core_keyboard_device_id(conn);
  reloadKeymap();
  if (!keymap_) {
    error = "the keyboard's keymap could not be read";
    return false;
  }
  // Dead keys and compose sequences of the user's locale, for typed text.
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  // The first variable that is set and not empty wins: with LC_ALL unset, LC_CTYPE empty and LANG
  // de_DE.UTF-8, LANG is used. The setlocale answer is the fallback, as it stays "C" in a program
  // that never set its locale.
  for (const char* env : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(env);
    if (v && *v) {
      locale = v;
      break;
    }
  }
  composeTable_ =
      xkb_compose_table_new_from_locale(ctx_, locale ? locale : "C", XKB_COMPOSE_COMPILE_NO_FLAGS);
  // Without a table compose_ stays null and editorKey gives plain text with no dead keys.
  if (composeTable_) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
  // Keymap changes arrive as XKB events.
  if (x_.xkbEventType >= 0) {
    XkbSelectEvents(x_.dpy, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
  }

  int event = 0, err = 0;
  // Goes in as the version we speak and comes back as the server's: 2.0 is refused, 2.1 and later
  // pass.
  int major = 2, minor = 1;
  if (!XQueryExtension(x_.dpy, "XInputExtension", &x_.xiOpcode, &event, &err) ||
      XIQueryVersion(x_.dpy, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) {
    // XQueryExtension may have filled this in; -1 keeps the event dispatch from matching it.
    x_.xiOpcode = -1;
    error = "the X server lacks XInput 2.1: no global hotkeys";
    return false;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  // Master devices give one raw event for a press; selecting all devices would add the physical
  // keyboard's own copy.
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
  XISelectEvents(x_.dpy, x_.root, &mask, 1);
  return true;
}

// Builds the new keymap and state completely before the old pair is released, so a failure leaves
// the old pair in use and the two always match.
void X11Keyboard::reloadKeymap() {
  xcb_connection_t* conn = XGetXCBConnection(x_.dpy);
  xkb_keymap* keymap =
      xkb_x11_keymap_new_from_device(ctx_, conn, deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return;  // keeps the previous one
  xkb_state* state = xkb_x11_state_new_from_device(keymap, conn, deviceId_);
  if (!state) {
    xkb_keymap_unref(keymap);
    return;
  }
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  tracker_.reset();
}

uint32_t X11Keyboard::levelZeroKeysym(uint32_t keycode) const {
  if (!keymap_) return 0;
  const xkb_keysym_t* syms = nullptr;
  // Layout 0 and level 0 make the result independent of Shift and of the active layout: a key
  // typing a and A gives the keysym for a either way.
  const int n = xkb_keymap_key_get_syms_by_level(keymap_, keycode, 0, 0, &syms);
  return n > 0 ? syms[0] : 0;
}

std::optional<HostMessage> X11Keyboard::raw(const XIRawEvent& ev, bool press) {
  const auto keycode = static_cast<uint32_t>(ev.detail);
  if (!press) {
    tracker_.release(keycode);
    return std::nullopt;
  }
  return tracker_.press(keycode, levelZeroKeysym(keycode));
}

X11Keyboard::EditorKey X11Keyboard::editorKey(const XKeyEvent& ev) {
  EditorKey out;
  if (!state_) return out;
  // The event carries the modifiers and the group in effect for it.
  const xkb_mod_mask_t mods = ev.state & 0xFFu;
  // Bits 0 to 7 hold the modifiers, bits 13 and 14 the group: a state of 0x2004 gives modifiers
  // 0x04 (Control) and group 1.
  const xkb_layout_index_t group = (ev.state >> 13) & 3u;
  // Replaces the whole state, so key releases need not be tracked.
  xkb_state_update_mask(state_, mods, 0, 0, 0, 0, group);
  out.keysym = xkb_state_key_get_one_sym(state_, ev.keycode);
  out.ctrl = (ev.state & ControlMask) != 0;
  out.shift = (ev.state & ShiftMask) != 0;
  // Ctrl and Alt combinations type nothing.
  if (out.ctrl || (ev.state & Mod1Mask) != 0) return out;
  if (compose_) {
    // A dead acute followed by e reports composing with no text, then composed with é.
    xkb_compose_state_feed(compose_, out.keysym);
    switch (xkb_compose_state_get_status(compose_)) {
      case XKB_COMPOSE_COMPOSING:
        return out;
      case XKB_COMPOSE_COMPOSED: {
        char buf[64] = {};
        const int n = xkb_compose_state_get_utf8(compose_, buf, sizeof(buf));
        // The returned length is that of the full text even when the buffer cut it short: 70 would
        // be limited to the 63 bytes stored.
        if (n > 0) out.text.assign(buf, static_cast<size_t>(std::min<int>(n, sizeof(buf) - 1)));
        xkb_compose_state_reset(compose_);
        return out;
      }
      // The key that breaks a sequence types nothing itself; the next one starts afresh.
      case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(compose_);
        return out;
      case XKB_COMPOSE_NOTHING:
        break;
    }
  }
  char buf[64] = {};
  const int n = xkb_state_key_get_utf8(state_, ev.keycode, buf, sizeof(buf));
  if (n > 0) out.text.assign(buf, static_cast<size_t>(std::min<int>(n, sizeof(buf) - 1)));
  return out;
}

}  // namespace pinmark::linux_host
