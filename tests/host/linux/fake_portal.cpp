// A stand-in for the desktop portal's GlobalShortcuts interface on a private session bus, for
// the end-to-end tests: it owns org.freedesktop.portal.Desktop, answers CreateSession and
// BindShortcuts at once through Response signals on the request paths the portal would use,
// and prints what it was asked:
//   session PATH
//   bound ID TRIGGER        one line per shortcut (TRIGGER "-" when none was preferred)
// Lines written to the FIFO given as its argument make it emit signals of the session:
//   activate ID             Activated, then Deactivated, for the shortcut ID
//   decline                 the next BindShortcuts is answered with response 1 (declined)
// Usage: fake-portal FIFO
#include <fcntl.h>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Serves both as the object the interface is registered on and as the prefix of the request and
// session paths built in answer and createSession.
constexpr char kPath[] = "/org/freedesktop/portal/desktop";
constexpr char kInterface[] = "org.freedesktop.portal.GlobalShortcuts";

// One instance lives in main and reaches the bus handlers as their void* data. The session path
// set by createSession is what bindShortcuts checks against and what emit puts into each signal.
struct Fake {
  sd_bus* bus = nullptr;
  std::string session;
  bool decline = false;
};

// Turns a unique bus name into one element of an object path, where ':' and '.' are not allowed:
// ":1.42" becomes "1_42". A null sender gives an empty string.
std::string senderPart(const char* sender) {
  std::string s = sender && sender[0] == ':' ? sender + 1 : (sender ? sender : "");
  for (char& c : s) {
    if (c == '.') c = '_';
  }
  return s;
}

// Reads the handle_token (and session_handle_token) of an a{sv} of options.
int readTokens(sd_bus_message* m, std::string& handle, std::string* session) {
  int r = sd_bus_message_enter_container(m, 'a', "{sv}");
  // Entering returns 1 for an entry, 0 at the end of the array and a negative value on error, so r
  // also tells the code after the loop whether to go on.
  while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
    const char* key = nullptr;
    r = sd_bus_message_read(m, "s", &key);
    const bool wanted = r >= 0 && (std::strcmp(key, "handle_token") == 0 ||
                                   (session && std::strcmp(key, "session_handle_token") == 0));
    if (wanted) {
      const char* value = nullptr;
      const bool isHandle = std::strcmp(key, "handle_token") == 0;
      r = sd_bus_message_read(m, "v", "s", &value);
      if (r >= 0) (isHandle ? handle : *session) = value;
    } else if (r >= 0) {
      r = sd_bus_message_skip(m, "v");
    }
    if (r >= 0) r = sd_bus_message_exit_container(m);
  }
  if (r >= 0) r = sd_bus_message_exit_container(m);
  return r;
}

// Replies with the request path and emits its Response (results: the session handle, or none).
int answer(sd_bus_message* call, const std::string& token, uint32_t response,
           const std::string& sessionHandle) {
  // For sender ":1.42" and token "abc" this ends in "/request/1_42/abc". A caller can work that
  // out before calling and so listen for the Response in time.
  const std::string path =
      std::string(kPath) + "/request/" + senderPart(sd_bus_message_get_sender(call)) + "/" + token;
  sd_bus* bus = sd_bus_message_get_bus(call);
  // The method return is sent before the signal, so the caller has the request path when the
  // Response arrives.
  int r = sd_bus_reply_method_return(call, "o", path.c_str());
  sd_bus_message* signal = nullptr;
  if (r >= 0)
    r = sd_bus_message_new_signal(bus, &signal, path.c_str(), "org.freedesktop.portal.Request",
                                  "Response");
  if (r >= 0) r = sd_bus_message_append(signal, "u", response);
  if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "{sv}");
  if (r >= 0 && !sessionHandle.empty())
    r = sd_bus_message_append(signal, "{sv}", "session_handle", "s", sessionHandle.c_str());
  if (r >= 0) r = sd_bus_message_close_container(signal);
  if (r >= 0) r = sd_bus_send(bus, signal, nullptr);
  sd_bus_message_unref(signal);
  return r;
}

int createSession(sd_bus_message* m, void* data, sd_bus_error*) {
  Fake& f = *static_cast<Fake*>(data);
  std::string handle, sessionToken;
  // sd-bus turns a negative return from a handler into an error reply to the caller.
  if (readTokens(m, handle, &sessionToken) < 0 || handle.empty()) return -EINVAL;
  f.session = std::string(kPath) + "/session/" + senderPart(sd_bus_message_get_sender(m)) + "/" +
              sessionToken;
  std::printf("session %s\n", f.session.c_str());
  std::fflush(stdout);
  return answer(m, handle, 0, f.session);
}

int bindShortcuts(sd_bus_message* m, void* data, sd_bus_error*) {
  Fake& f = *static_cast<Fake*>(data);
  const char* session = nullptr;
  int r = sd_bus_message_read(m, "o", &session);
  if (r >= 0) r = sd_bus_message_enter_container(m, 'a', "(sa{sv})");
  // The arguments have to be read in signature order: session, shortcuts, parent window, options.
  // Each struct, array and dict entry entered is left again before the next read.
  while (r >= 0 && (r = sd_bus_message_enter_container(m, 'r', "sa{sv}")) > 0) {
    const char* id = nullptr;
    std::string trigger = "-";
    r = sd_bus_message_read(m, "s", &id);
    if (r >= 0) r = sd_bus_message_enter_container(m, 'a', "{sv}");
    while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
      const char* key = nullptr;
      r = sd_bus_message_read(m, "s", &key);
      if (r >= 0 && std::strcmp(key, "preferred_trigger") == 0) {
        const char* value = nullptr;
        r = sd_bus_message_read(m, "v", "s", &value);
        if (r >= 0) trigger = value;
      } else if (r >= 0) {
        r = sd_bus_message_skip(m, "v");
      }
      if (r >= 0) r = sd_bus_message_exit_container(m);
    }
    // Two levels are left here: first the shortcut's a{sv}, then the struct around it.
    if (r >= 0) r = sd_bus_message_exit_container(m);
    if (r >= 0) r = sd_bus_message_exit_container(m);
    if (r >= 0) std::printf("bound %s %s\n", id, trigger.c_str());
  }
  if (r >= 0) r = sd_bus_message_exit_container(m);
  const char* parent = nullptr;
  if (r >= 0) r = sd_bus_message_read(m, "s", &parent);
  std::string handle;
  if (r >= 0) r = readTokens(m, handle, nullptr);
  std::fflush(stdout);
  // Testing r first matters, as session may still be null after a failed read. The "bound" lines
  // are already printed by now, also for a call that is refused here.
  if (r < 0 || handle.empty() || f.session != session) return -EINVAL;
  const uint32_t response = f.decline ? 1 : 0;
  // A decline counts for one well-formed call only; a call refused above does not use it up.
  f.decline = false;
  return answer(m, handle, response, {});
}

int emit(Fake& f, const char* member, const std::string& id) {
  sd_bus_message* signal = nullptr;
  int r = sd_bus_message_new_signal(f.bus, &signal, kPath, kInterface, member);
  // The arguments are variadic, so the timestamp must be exactly 64 bits wide for "t". Before any
  // CreateSession the session is empty, which is no valid object path: the append fails and
  // nothing is sent.
  if (r >= 0) r = sd_bus_message_append(signal, "ost", f.session.c_str(), id.c_str(), uint64_t{0});
  // The 0 is the number of entries, giving an empty options dictionary.
  if (r >= 0) r = sd_bus_message_append(signal, "a{sv}", 0);
  if (r >= 0) r = sd_bus_send(f.bus, signal, nullptr);
  sd_bus_message_unref(signal);
  return r;
}

// The signatures must agree with the order in which the handlers read their arguments.
const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY(
        "version", "u",
        [](sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
           sd_bus_error*) { return sd_bus_message_append(reply, "u", uint32_t{1}); },
        0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("CreateSession", "a{sv}", "o", createSession, 0),
    SD_BUS_METHOD("BindShortcuts", "oa(sa{sv})sa{sv}", "o", bindShortcuts, 0),
    SD_BUS_SIGNAL("Activated", "osta{sv}", 0),
    SD_BUS_SIGNAL("Deactivated", "osta{sv}", 0),
    SD_BUS_VTABLE_END};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fake-portal FIFO\n");
    return 2;
  }
  // Opening the FIFO for reading and writing keeps a write end open here, so poll does not report
  // a hangup each time a test's writer closes it.
  const int commands = open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
  Fake f;
  // The name is requested last, so that whoever sees it on the bus finds the object already in
  // place.
  if (commands < 0 || sd_bus_open_user(&f.bus) < 0 ||
      sd_bus_add_object_vtable(f.bus, nullptr, kPath, kInterface, kVtable, &f) < 0 ||
      sd_bus_request_name(f.bus, "org.freedesktop.portal.Desktop", 0) < 0) {
    std::fprintf(stderr, "fake-portal: cannot start\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string pending;
  for (;;) {
    // Runs the handlers until nothing is queued. Messages sd-bus has already read no longer wake
    // poll, so they must be handled before waiting.
    while (sd_bus_process(f.bus, nullptr) > 0) {
    }
    pollfd fds[] = {{sd_bus_get_fd(f.bus), static_cast<short>(sd_bus_get_events(f.bus)), 0},
                    {commands, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (!(fds[1].revents & POLLIN)) continue;
    char buf[256];
    const ssize_t n = read(commands, buf, sizeof(buf));
    if (n > 0) pending.append(buf, static_cast<size_t>(n));
    // A read may end in the middle of a line: after "activate a\nact" the first line is carried
    // out and "act" waits for the rest.
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
      const std::string line = pending.substr(0, eol);
      if (line.starts_with("activate ")) {
        emit(f, "Activated", line.substr(9));
        emit(f, "Deactivated", line.substr(9));
      } else if (line == "decline") {
        f.decline = true;
      }
    }
    // Writes out the queued signals before the loop goes on.
    sd_bus_flush(f.bus);
  }
}
