// Connection counting.
#include "server/http/connection_limits.h"

#include <algorithm>

namespace pinmark::server {

ConnectionLimits::ConnectionLimits(int maxTotal, int maxPerAddress, std::vector<std::string> exempt)
    : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress), exempt_(std::move(exempt)) {}

bool ConnectionLimits::tryAdmit(const std::string& address) {
  const bool exempt = std::find(exempt_.begin(), exempt_.end(), address) != exempt_.end();
  std::lock_guard<std::mutex> lock(mutex_);
  if (total_ >= maxTotal_) return false;
  if (!exempt) {
    int& count = perAddress_[address];
    if (count >= maxPerAddress_) {
      // The lookup above has just inserted this entry if the count is 0, which gets here only with
      // a per-address limit of 0 or less. Removing it keeps refused addresses from filling the
      // map.
      if (count == 0) perAddress_.erase(address);
      return false;
    }
    ++count;
  }
  ++total_;
  return true;
}

void ConnectionLimits::release(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  --total_;
  // Exempt addresses have no entry and lower only the total. An entry goes at zero, so the map
  // holds just the addresses with open connections.
  const auto it = perAddress_.find(address);
  if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
}

int ConnectionLimits::total() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_;
}

}  // namespace pinmark::server
