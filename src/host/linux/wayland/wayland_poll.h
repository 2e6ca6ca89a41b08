// A Wayland connection inside the host's poll() loop: queued events handled and requests sent
// before the wait, the events read after it.
#pragma once

#include <string>
#include <utility>

struct wl_display;

namespace pinmark::linux_host {

// Before poll(): handles what is queued, starts a read and sends what waits. False when the
// connection failed (reading is then false).
bool waylandBeforePoll(wl_display* display, bool& reading);

// After poll(), for a connection beforePoll started a read on: reads the events poll saw (or
// cancels the read) and handles them. False when the connection failed.
bool waylandAfterPoll(wl_display* display, bool& reading, short revents);

// One connection's part in the loop: the read in flight, and whether the connection failed. A
// failed connection leaves the loop (its descriptor reads -1) and is named once in the log:
// "[Wayland] <subject> failed <what> (<reason>)<consequence>".
class WaylandPollLink {
 public:
  WaylandPollLink(std::string subject, std::string consequence)
      : subject_(std::move(subject)), consequence_(std::move(consequence)) {}

  int fd(wl_display* display) const;
  void beforePoll(wl_display* display);
  void afterPoll(wl_display* display, short revents);
  // Gives up a read beforePoll started (before the connection is closed).
  void cancelRead(wl_display* display);
  void fail(wl_display* display, const char* what);
  bool lost() const { return lost_; }

 private:
  std::string subject_, consequence_;
  bool lost_ = false;
  bool reading_ = false;
};

}  // namespace pinmark::linux_host
