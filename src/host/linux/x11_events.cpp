// The X event dispatch: the editor window's input and structure, the overlay's exposure, other
// windows stacked above the overlay, compositor and screen changes, raw keys and keymaps.
#include "host/linux/x11_events.h"

#include "editor/editor.h"
#include "host/linux/editor_keys.h"
#include "host/linux/x11_window_system.h"
//
#include "host/linux/x11_host.h"

namespace pinmark::linux_host {

namespace {

// Drains the X queue and routes each event to the runner, editor window, overlay or keyboard.
// dispatch() takes extension and keymap events first, by event type, and only then looks at the
// window an event belongs to. Editor input becomes runner calls, and key and button presses also
// record their time for the window system. Monitor changes pass through refreshMonitor(), which
// tells the runner only when the chosen rectangle differs.
constexpr int64_t kWheelNotch = 120;

void onEditorKey(X11EventTargets& t, XKeyEvent& ev) {
  t.windows.setUserTime(ev.time);
  const X11Keyboard::EditorKey key = t.keyboard.editorKey(ev);
  const int vk = runnerKeyFor(key.keysym);
  // These four are keys only together with Ctrl: Ctrl+V goes to onKeyDown, while a plain v falls
  // through to onChar.
  const bool letter = vk == kVkLetterV || vk == kVkLetterA || vk == kVkLetterC || vk == kVkLetterX;
  if (letter && !key.ctrl) {
    // A plain letter is text.
  } else if (vk != 0) {
    t.runner.onKeyDown(vk, key.ctrl, key.shift);
    return;
  }
  // Ctrl combinations without a runner key must not be typed as text.
  if (key.ctrl) return;
  for (uint32_t unit : utf16UnitsOfTypedText(key.text))
    t.runner.onChar(unit);
}

void onEditorEvent(X11EventTargets& t, XEvent& ev) {
  switch (ev.type) {
    case Expose:
      // Expose events come in series; count is 0 on the last, so one repaint serves them all.
      if (ev.xexpose.count == 0) t.windows.invalidateEditor();
      break;
    case ConfigureNotify:
      t.runner.onSize(ev.xconfigure.width, ev.xconfigure.height);
      break;
    case MapNotify:
      t.editor.setMapped(true);
      t.windows.invalidateEditor();
      break;
    case UnmapNotify:
      t.editor.setMapped(false);
      break;
    case ClientMessage:
      if (ev.xclient.message_type == t.x.atoms.wmProtocols &&
          static_cast<Atom>(ev.xclient.data.l[0]) == t.x.atoms.wmDeleteWindow) {
        t.runner.onClose();
      }
      break;
    case KeyPress:
      onEditorKey(t, ev.xkey);
      break;
    case MotionNotify: {
      // Only the newest position of a burst matters.
      while (XCheckTypedWindowEvent(t.x.dpy, ev.xany.window, MotionNotify, &ev)) {
      }
      t.runner.onMouseMove(ev.xmotion.x, ev.xmotion.y);
      break;
    }
    case ButtonPress:
      t.windows.setUserTime(ev.xbutton.time);
      // X reports wheel steps as presses of buttons 4 and 5: one step up gives 120, one step down
      // -120.
      if (ev.xbutton.button == Button1) {
        t.runner.onLeftButtonDown(ev.xbutton.x, ev.xbutton.y);
      } else if (ev.xbutton.button == Button4) {
        t.runner.onMouseWheel(kWheelNotch);
      } else if (ev.xbutton.button == Button5) {
        t.runner.onMouseWheel(-kWheelNotch);
      }
      break;
    case ButtonRelease:
      if (ev.xbutton.button == Button1) t.runner.onLeftButtonUp(ev.xbutton.x, ev.xbutton.y);
      break;
    case SelectionRequest:
      answerSelectionRequest(t.x, ev.xselectionrequest, t.windows.copiedText());
      break;
    case SelectionClear:
      if (ev.xselectionclear.selection == t.x.atoms.clipboard) t.windows.clipboardLost();
      break;
    case FocusOut:
      // A grab taken by someone else ends a drag under way.
      if (ev.xfocus.mode == NotifyGrab) t.runner.onCaptureLost();
      break;
    default:
      break;
  }
}

void onRawKey(X11EventTargets& t, XEvent& ev) {
  XGenericEventCookie* cookie = &ev.xcookie;
  if (!XGetEventData(t.x.dpy, cookie)) return;
  std::optional<HostMessage> action;
  if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
    action =
        t.keyboard.raw(*static_cast<XIRawEvent*>(cookie->data), cookie->evtype == XI_RawKeyPress);
  }
  // The event data has to be released on every path once fetched. The action is a separate value,
  // so the runner can be called afterwards.
  XFreeEventData(t.x.dpy, cookie);
  if (action) t.runner.onHostMessage(*action, 0);
}

void dispatch(X11EventTargets& t, XEvent& ev) {
  const Window editor = t.editor.id(), overlay = t.overlay.id();
  if (ev.type == GenericEvent && ev.xcookie.extension == t.x.xiOpcode) {
    onRawKey(t, ev);
    return;
  }
  if (ev.type == t.x.shmCompletionEvent) {
    t.editor.uploadDone();
    return;
  }
  if (ev.type == t.x.xfixesEventBase + XFixesSelectionNotify) {
    // The owner of a watched selection changed, so the compositor's presence is asked for again.
    t.overlay.setCompositing(compositorRunning(t.x));
    return;
  }
  if (ev.type == t.x.randrEventBase + RRScreenChangeNotify ||
      ev.type == t.x.randrEventBase + RRNotify) {
    // Updates the screen size Xlib caches, which refreshMonitor() reads through DisplayWidth and
    // DisplayHeight, so it must come first.
    XRRUpdateConfiguration(&ev);
    refreshMonitor(t);
    return;
  }
  if (ev.type == t.x.xkbEventType) {
    t.keyboard.reloadKeymap();
    return;
  }
  if (ev.type == MappingNotify) {
    // Xlib's own key table has to be refreshed before the keyboard reloads from it.
    XRefreshKeyboardMapping(&ev.xmapping);
    t.keyboard.reloadKeymap();
    return;
  }
  // Another top-level window mapped or restacked may now cover the overlay.
  if ((ev.type == MapNotify && ev.xmap.event == t.x.root && ev.xmap.window != overlay) ||
      (ev.type == ConfigureNotify && ev.xconfigure.event == t.x.root &&
       ev.xconfigure.window != overlay)) {
    t.raises.request();
    if (ev.xany.window != editor) return;
  }
  if (ev.xany.window == overlay) {
    if (ev.type == Expose && ev.xexpose.count == 0) t.overlay.repaint();
    return;
  }
  if (ev.xany.window == editor) onEditorEvent(t, ev);
}

}  // namespace

void refreshMonitor(X11EventTargets& t) {
  const MonitorRect chosen =
      chooseMonitor(listMonitors(t.x), t.state.monitor, DisplayWidth(t.x.dpy, t.x.screen),
                    DisplayHeight(t.x.dpy, t.x.screen));
  // One screen change can bring several events; those that leave the rectangle as it was stop
  // here.
  if (chosen == t.windows.monitor()) return;
  // Stored before the runner is told, so that it finds the new monitor when it asks.
  t.windows.setMonitor(chosen);
  t.runner.onDisplayChange();
}

void dispatchQueuedEvents(X11EventTargets& t) {
  // XPending sends buffered requests and counts what has arrived without waiting, so XNextEvent
  // does not block here. Events that arrive during the handlers are taken in the same loop.
  while (XPending(t.x.dpy) > 0) {
    XEvent ev{};
    XNextEvent(t.x.dpy, &ev);
    dispatch(t, ev);
  }
}

}  // namespace pinmark::linux_host
