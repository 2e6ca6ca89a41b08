// The GlobalShortcuts portal over sd-bus, asked without blocking: the interface's version, then
// CreateSession and BindShortcuts, each answered by a Response signal on a request object whose
// path is known before the call (so the match is in place before the answer can come), then
// the Activated signals of the session.
#include "host/linux/wayland/portal_shortcuts.h"

#include <poll.h>
#include <systemd/sd-bus.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "host/linux/wayland/portal_shortcuts_text.h"

namespace pinmark::linux_host {

namespace {

// Binds the hotkeys through the desktop portal as a chain of asynchronous steps, tracked in
// stage_. startPortalShortcuts opens the bus and asks for the version; from there each callback
// starts the next step: onVersion creates the session, its Response leads to binding, and the
// Response to that starts listening for Activated. A failure on the way goes to settle(), which
// ends the chain and reports it once. The owner must wait on fd() with events() and call
// process(), or the chain stands still.
constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
// A token ends up in the path of its request object. The one sent as handle_token must be the one
// given to expectResponse(), or the Response arrives on a path that nobody watches.
constexpr char kCreateToken[] = "pinmark_create";
constexpr char kBindToken[] = "pinmark_bind";
constexpr char kSessionToken[] = "pinmark";
constexpr char kAppId[] = "pinmark";  // pinmark.desktop

// a{sv} of string values.
int appendStringOptions(sd_bus_message* m,
                        std::initializer_list<std::pair<const char*, const char*>> options) {
  // Writes the whole array including its end, so an empty list still makes a valid, empty
  // dictionary.
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  for (const auto& [key, value] : options) {
    if (r >= 0) r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", key);
    if (r >= 0) r = sd_bus_message_append(m, "v", "s", value);
    if (r >= 0) r = sd_bus_message_close_container(m);
  }
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// Reads a variant holding a string or an object path.
int readStringVariant(sd_bus_message* m, std::string& out) {
  char type = 0;
  const char* contents = nullptr;
  // Peeking gives the type inside the variant without moving the read position. A variant of
  // another type is skipped and out keeps its old value, yet the result is still a success, so the
  // caller must check out itself.
  int r = sd_bus_message_peek_type(m, &type, &contents);
  if (r < 0) return r;
  if (type != 'v' || !contents ||
      (std::strcmp(contents, "s") != 0 && std::strcmp(contents, "o") != 0))
    return sd_bus_message_skip(m, "v");
  r = sd_bus_message_enter_container(m, 'v', contents);
  const char* s = nullptr;
  // Strings and object paths are both read as a pointer into the message, hence the copy into out.
  if (r >= 0) r = sd_bus_message_read_basic(m, contents[0], &s);
  if (r >= 0 && s) out = s;
  if (r >= 0) r = sd_bus_message_exit_container(m);
  return r;
}

class SdBusPortalShortcuts final : public PortalShortcuts {
 public:
  SdBusPortalShortcuts(sd_bus* bus, const HotkeySettings& keys, PortalShortcutHandlers handlers)
      : bus_(bus), shortcuts_(portalShortcutsFor(keys)), handlers_(std::move(handlers)) {
    // The bus's name for this connection, such as :1.42, goes into the predicted request and
    // session paths, so it has to be known before the first request.
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus_, &unique) >= 0 && unique) unique_ = unique;
  }
  ~SdBusPortalShortcuts() override {
    // The slots go before the bus: their callbacks point to this object, and each slot holds a
    // reference to the connection. Slots of steps never reached are null, which unref accepts.
    sd_bus_slot_unref(callSlot_);
    sd_bus_slot_unref(responseSlot_);
    sd_bus_slot_unref(activatedSlot_);
    sd_bus_flush_close_unref(bus_);
  }

  int fd() override { return sd_bus_get_fd(bus_); }
  short events() override {
    // sd-bus adds POLLOUT while it has unsent bytes. An error or an empty set falls back to
    // waiting for input.
    const int e = sd_bus_get_events(bus_);
    return static_cast<short>(e > 0 ? e : POLLIN);
  }
  void process() override {
    // Empties sd-bus's queue, since messages already read from the socket do not make the
    // descriptor ready again. The handlers are called from in here, so they must not destroy this
    // object.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
  }

  void askVersion() {
    // Newer portals learn an unsandboxed program's id (that of its .desktop file) only from
    // the host registry, asked first; older ones have no registry and answer with an error,
    // which changes nothing.
    sd_bus_call_method_async(bus_, nullptr, kPortalName, kPortalPath,
                             "org.freedesktop.host.portal.Registry", "Register", nullptr, nullptr,
                             "sa{sv}", kAppId, 0);
    // A portal that is absent or lacks the interface answers this with an error, which ends the
    // attempt before any session is asked for.
    const int r = sd_bus_call_method_async(bus_, &callSlot_, kPortalName, kPortalPath,
                                           "org.freedesktop.DBus.Properties", "Get", onVersion,
                                           this, "ss", kShortcutsInterface, "version");
    if (r < 0) settle(false, std::string("the request failed: ") + std::strerror(-r));
  }

 private:
  static SdBusPortalShortcuts& self(void* data) {
    return *static_cast<SdBusPortalShortcuts*>(data);
  }

  static int onVersion(sd_bus_message* m, void* data, sd_bus_error*) {
    SdBusPortalShortcuts& p = self(data);
    if (sd_bus_message_is_method_error(m, nullptr)) {
      const sd_bus_error* e = sd_bus_message_get_error(m);
      p.settle(false, e && e->message ? e->message : "no answer");
      return 0;
    }
    // Being able to read the number is the test; its value is not compared with anything.
    uint32_t version = 0;
    if (sd_bus_message_read(m, "v", "u", &version) < 0) {
      p.settle(false, "its version could not be read");
      return 0;
    }
    p.createSession();
    return 0;
  }

  // Watches for the Response to the request made with token, then sends call.
  bool expectResponse(const char* token) {
    // Dropping the previous match leaves one request watched at a time, so stage_ is enough to
    // tell which request a Response belongs to.
    sd_bus_slot_unref(responseSlot_);
    responseSlot_ = nullptr;
    const std::string path = portalRequestPath(unique_, token);
    return sd_bus_match_signal(bus_, &responseSlot_, nullptr, path.c_str(), kRequestInterface,
                               "Response", onResponse, this) >= 0;
  }

  void send(sd_bus_message* m, const char* what) {
    sd_bus_slot_unref(callSlot_);
    callSlot_ = nullptr;
    // sd-bus takes its own reference to the message, so ours is released whether the call worked
    // or not, and callers must not use m after send(). The timeout of 0 selects sd-bus's default.
    const int r = sd_bus_call_async(bus_, &callSlot_, m, onCallReply, this, 0);
    sd_bus_message_unref(m);
    if (r < 0) settle(false, std::string(what) + " failed: " + std::strerror(-r));
  }

  static int onCallReply(sd_bus_message* m, void* data, sd_bus_error*) {
    if (sd_bus_message_is_method_error(m, nullptr)) {
      const sd_bus_error* e = sd_bus_message_get_error(m);
      // A call that was refused or timed out is not followed by a Response, so the chain has to
      // end here.
      self(data).settle(false, e && e->message ? e->message : "refused");
    }
    return 0;  // the answer itself comes as a Response signal
  }

  void createSession() {
    stage_ = Stage::Create;
    // The predicted path, used when the answer brings no valid one.
    session_ = portalSessionPath(unique_, kSessionToken);
    sd_bus_message* m = nullptr;
    // The chain stops at the first failure, so m can still be null at the unref below, which
    // sd-bus allows.
    if (!expectResponse(kCreateToken) ||
        sd_bus_message_new_method_call(bus_, &m, kPortalName, kPortalPath, kShortcutsInterface,
                                       "CreateSession") < 0 ||
        appendStringOptions(
            m, {{"handle_token", kCreateToken}, {"session_handle_token", kSessionToken}}) < 0) {
      sd_bus_message_unref(m);
      settle(false, "CreateSession could not be sent");
      return;
    }
    send(m, "CreateSession");
  }

  void bindShortcuts() {
    stage_ = Stage::Bind;
    sd_bus_message* m = nullptr;
    // A failed match becomes a negative r, so the building steps below are skipped just as after
    // an sd-bus error.
    int r = expectResponse(kBindToken) ? 0 : -1;
    if (r >= 0)
      r = sd_bus_message_new_method_call(bus_, &m, kPortalName, kPortalPath, kShortcutsInterface,
                                         "BindShortcuts");
    if (r >= 0) r = sd_bus_message_append(m, "o", session_.c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sa{sv})");
    for (const PortalShortcut& s : shortcuts_) {
      if (r >= 0) r = sd_bus_message_open_container(m, 'r', "sa{sv}");
      if (r >= 0) r = sd_bus_message_append(m, "s", s.id.c_str());
      if (r >= 0) {
        // Without a trigger text the option is left out instead of being sent empty; the shortcut
        // is still requested, with no key suggested.
        r = s.trigger.empty() ? appendStringOptions(m, {{"description", s.description.c_str()}})
                              : appendStringOptions(m, {{"description", s.description.c_str()},
                                                        {"preferred_trigger", s.trigger.c_str()}});
      }
      if (r >= 0) r = sd_bus_message_close_container(m);
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_append(m, "s", "");  // no parent window
    if (r >= 0) r = appendStringOptions(m, {{"handle_token", kBindToken}});
    if (r < 0) {
      sd_bus_message_unref(m);
      settle(false, "BindShortcuts could not be sent");
      return;
    }
    send(m, "BindShortcuts");
  }

  static int onResponse(sd_bus_message* m, void* data, sd_bus_error*) {
    SdBusPortalShortcuts& p = self(data);
    uint32_t response = 2;
    if (sd_bus_message_read(m, "u", &response) < 0) {
      p.settle(false, "its answer could not be read");
      return 0;
    }
    // The portal answers 0 for success, 1 when the user cancelled and 2 when the request ended in
    // another way.
    if (response != 0) {
      p.settle(false, response == 1 ? "the user declined" : "the request ended without an answer");
      return 0;
    }
    // After settle() the stage is Off, so a late Response matches neither branch and starts
    // nothing.
    if (p.stage_ == Stage::Create) {
      p.readSessionHandle(m);
      p.bindShortcuts();
    } else if (p.stage_ == Stage::Bind) {
      p.listenForActivations();
    }
    return 0;
  }

  // The session's path from CreateSession's results (a string or an object path, depending on
  // the portal's version); the predicted one when it is missing.
  void readSessionHandle(sd_bus_message* m) {
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return;
    // Entering gives 0 at the array's end, which ends the loop. Each early return leaves session_
    // as it is, so binding goes on with the predicted path.
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* key = nullptr;
      if (sd_bus_message_read(m, "s", &key) < 0) return;
      std::string value;
      if (key && std::strcmp(key, "session_handle") == 0) {
        if (readStringVariant(m, value) < 0) return;
        // If the variant held another type, value is still empty; that is not a valid object path,
        // and the predicted one stays.
        if (sd_bus_object_path_is_valid(value.c_str())) session_ = value;
      } else if (sd_bus_message_skip(m, "v") < 0) {
        return;
      }
      if (sd_bus_message_exit_container(m) < 0) return;
    }
  }

  void listenForActivations() {
    if (sd_bus_match_signal(bus_, &activatedSlot_, nullptr, kPortalPath, kShortcutsInterface,
                            "Activated", onActivated, this) < 0) {
      settle(false, "its signals cannot be heard");
      return;
    }
    // Set before the handler runs: from here on settle() does nothing, so a late error reply
    // cannot report a failure after the success.
    stage_ = Stage::Bound;
    std::string list;
    for (const PortalShortcut& s : shortcuts_)
      list += (list.empty() ? "" : ", ") + s.id + (s.trigger.empty() ? "" : " (" + s.trigger + ")");
    logLine("[Portal] the hotkeys are bound through the GlobalShortcuts portal: " + list +
            "; the desktop's settings change their keys");
    if (handlers_.settled) handlers_.settled(true);
  }

  static int onActivated(sd_bus_message* m, void* data, sd_bus_error*) {
    SdBusPortalShortcuts& p = self(data);
    const char* session = nullptr;
    const char* id = nullptr;
    if (sd_bus_message_read(m, "os", &session, &id) < 0 || !session || !id) return 0;
    // The match is on the portal's one shared object, so the session path is what shows that the
    // signal is meant for us.
    if (p.session_ != session) return 0;
    // An id that shortcutAction() does not know yields no action and is dropped.
    if (const auto action = shortcutAction(id); action && p.handlers_.action)
      p.handlers_.action(*action);
    return 0;
  }

  void settle(bool bound, const std::string& why) {
    // The first outcome counts. One request can fail both in its reply and in its Response, and
    // only the first of these logs and calls the handler.
    if (stage_ == Stage::Off || stage_ == Stage::Bound) return;
    stage_ = Stage::Off;
    logLine("[Portal] no global shortcuts through the desktop portal (" + why + ")");
    if (handlers_.settled) handlers_.settled(bound);
  }

  // Runs from Version through Create and Bind to Bound; settle() can turn each of the first three
  // into Off. Bound and Off are final.
  enum class Stage { Version, Create, Bind, Bound, Off };
  sd_bus* bus_;
  std::string unique_;
  std::string session_;
  std::vector<PortalShortcut> shortcuts_;
  PortalShortcutHandlers handlers_;
  Stage stage_ = Stage::Version;
  sd_bus_slot* callSlot_ = nullptr;
  sd_bus_slot* responseSlot_ = nullptr;
  sd_bus_slot* activatedSlot_ = nullptr;
};

}  // namespace

std::unique_ptr<PortalShortcuts> startPortalShortcuts(const HotkeySettings& keys,
                                                      PortalShortcutHandlers handlers) {
  sd_bus* bus = nullptr;
  const int r = sd_bus_open_user(&bus);
  if (r < 0) {
    logLine(std::string("[Portal] no session bus for the global shortcuts (") + std::strerror(-r) +
            ")");
    // The handler can run before this function returns, here and when askVersion() cannot send its
    // request, so it must not count on the caller having the returned pointer yet. In the second
    // case the caller still gets an object, already in stage Off.
    if (handlers.settled) handlers.settled(false);
    return nullptr;
  }
  auto portal = std::make_unique<SdBusPortalShortcuts>(bus, keys, std::move(handlers));
  portal->askVersion();
  return portal;
}

}  // namespace pinmark::linux_host
