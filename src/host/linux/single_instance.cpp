// The single-instance socket: claiming the abstract name, passing an action to the running
// instance, and taking actions from later starts, with the peer's user checked each way.
#include "host/linux/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pinmark::linux_host {

namespace {

constexpr int kRequestWaitMs = 200;
constexpr int kReplyWaitMs = 3000;
constexpr size_t kMaxDisplayPart = 48;
constexpr int kRunPollMs = 50;

// The abstract address: a leading zero byte, then the name without terminator.
socklen_t abstractAddress(const std::string& name, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof(addr));
  addr.sun_family = AF_UNIX;
  const size_t n = std::min(name.size(), sizeof(addr.sun_path) - 1);
  std::memcpy(addr.sun_path + 1, name.data(), n);
  // The length counts just the bytes used: in an abstract name, trailing zeros would be part of
  // the name.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

bool peerIsUs(int fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  // The kernel recorded these credentials, so the peer cannot choose them in its message.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
}

// Reads up to max bytes until the peer ends its side or waitMs passes.
std::string readSome(int fd, size_t max, int waitMs) {
  std::string out;
  char buf[128];
  // At exactly max bytes the loop reads once more, so that surplus bytes make the caller's
  // comparison fail.
  while (out.size() <= max) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, waitMs) <= 0) break;
    const ssize_t n = read(fd, buf, sizeof(buf));
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL a peer that has already closed would raise SIGPIPE and end the process.
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

std::string instanceSocketName(unsigned uid, std::string_view display) {
  std::string name = "pinmark-" + std::to_string(uid) + "-";
  name += display.substr(0, kMaxDisplayPart);
  return name;
}

namespace {

// Binds the abstract name, retrying while another process holds it, for at most waitMs;
// -1 when it stays taken.
int holdName(const std::string& name, int waitMs) {
  sockaddr_un addr{};
  const socklen_t len = abstractAddress(name, addr);
  for (int waited = 0;; waited += kRunPollMs) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) return fd;
    const int bindError = errno;
    close(fd);
    if (bindError != EADDRINUSE || waited >= waitMs) return -1;
    poll(nullptr, 0, kRunPollMs);
  }
}

}  // namespace

InstanceServer::~InstanceServer() {
  if (fd_ >= 0) close(fd_);
  if (runFd_ >= 0) close(runFd_);
}

void InstanceServer::release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

InstanceServer::Claim InstanceServer::claim(const std::string& name, InstanceAction action,
                                            std::string& error) {
  sockaddr_un addr{};
  const socklen_t len = abstractAddress(name, addr);
  // Twice: an instance that ends between our bind and connect frees the name.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
      error = std::string("socket: ") + std::strerror(errno);
      return Claim::Failed;
    }
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(listener, 8) == 0) {
      fd_ = listener;
      // An instance that has quit may still save and upload: it runs on until it ends.
      if (runFd_ < 0) runFd_ = holdName(name + "-running", kRunWaitMs);
      return Claim::Primary;
    }
    const int bindError = errno;
    close(listener);
    if (bindError != EADDRINUSE) {
      error = std::string("bind: ") + std::strerror(bindError);
      return Claim::Failed;
    }
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0) {
      error = std::string("socket: ") + std::strerror(errno);
      return Claim::Failed;
    }
    if (connect(client, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
      close(client);
      continue;
    }
    if (!peerIsUs(client)) {
      close(client);
      error = "the instance socket " + name + " belongs to another user";
      return Claim::Failed;
    }
    writeAll(client, formatInstanceRequest(action));
    shutdown(client, SHUT_WR);
    const std::string reply = readSome(client, kInstanceReplyOk.size(), kReplyWaitMs);
    close(client);
    if (reply == kInstanceReplyOk) return Claim::Passed;
    error = "the running instance did not answer";
    return Claim::Failed;
  }
  error = "the instance socket " + name + " is taken but nobody answers on it";
  return Claim::Failed;
}

std::optional<InstanceAction> InstanceServer::accept() {
  if (fd_ < 0) return std::nullopt;
  // The listener is non-blocking, so a client that has gone again gives -1 here and no stall.
  const int conn = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn < 0) return std::nullopt;
  std::optional<InstanceAction> action;
  if (peerIsUs(conn)) {
    action = parseInstanceRequest(readSome(conn, kMaxInstanceRequest, kRequestWaitMs));
    // A malformed request gets no reply, which the client's claim() reports as Failed.
    if (action) writeAll(conn, kInstanceReplyOk);
  }
  close(conn);
  return action;
}

}  // namespace pinmark::linux_host
