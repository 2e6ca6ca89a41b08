// One running Pinmark per user and display: the first start listens on an abstract UNIX socket
// named for both; a later start connects, sends its action (show the editor, or the --action
// given) and ends. Connections from other users are refused, in both directions. A quitting
// instance stops listening but holds a second name until its process ends, and a new start
// waits for that name: it never hands itself to an instance that is going away, nor runs beside
// one that still saves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/linux/instance_message.h"

namespace pinmark::linux_host {

// "pinmark-<uid>-<display>", the display name cut to keep the name short.
std::string instanceSocketName(unsigned uid, std::string_view display);

class InstanceServer {
 public:
  InstanceServer() = default;
  ~InstanceServer();
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;

  enum class Claim { Primary, Passed, Failed };
  // Becomes the listening instance, or hands the action to the one that listens already
  // (Passed). Becoming it waits (at most kRunWaitMs) for an instance that has quit to end. Failed:
  // the name is taken by another user's process or the socket calls failed; error says why.
  Claim claim(const std::string& name, InstanceAction action, std::string& error);

  // The listening socket (-1 when not primary).
  int fd() const { return fd_; }
  // Takes one waiting connection and returns its action; nothing for refused or malformed
  // requests. Waits at most a short time for the request's bytes.
  std::optional<InstanceAction> accept();
  // Stops listening, as the program begins to quit: later starts become the listening instance
  // and wait for this process to end.
  void release();

  static constexpr int kRunWaitMs = 15000;

 private:
  int fd_ = -1;
  int runFd_ = -1;  // holds "<name>-running" while this process lives
};

}  // namespace pinmark::linux_host
