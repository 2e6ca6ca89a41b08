// How many connections the server holds at once, in all and per client address, so one client
// (or a crowd of them) can take sockets and buffers only up to a bound. Trusted proxies carry
// many clients' connections and count only toward the total.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace pinmark::server {

class ConnectionLimits {
 public:
  ConnectionLimits(int maxTotal, int maxPerAddress, std::vector<std::string> exempt);

  // Counts a new connection from address, or returns false (and counts nothing) when a limit
  // is reached.
  bool tryAdmit(const std::string& address);
  // Forgets a connection that tryAdmit counted.
  void release(const std::string& address);
  int total() const;

 private:
  const int maxTotal_;
  const int maxPerAddress_;
  const std::vector<std::string> exempt_;
  mutable std::mutex mutex_;
  int total_ = 0;
  std::unordered_map<std::string, int> perAddress_;
};

}  // namespace pinmark::server
