// The posted-message queue and its eventfd.
#include "host/linux/posted_messages.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace pinmark::linux_host {

// Pairs a mutex-guarded queue with an eventfd counter, so a post from any thread wakes a loop
// polling fd().
PostedMessages::PostedMessages() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PostedMessages::~PostedMessages() {
  if (fd_ >= 0) close(fd_);
}

void PostedMessages::post(HostMessage message) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(message);
  }
  const uint64_t one = 1;
  if (fd_ >= 0) (void)!write(fd_, &one, sizeof(one));
}

std::deque<HostMessage> PostedMessages::take() {
  uint64_t count = 0;
  // Drained before the queue is taken: a post landing in between costs a needless wake-up instead
  // of stranding its message.
  if (fd_ >= 0) (void)!read(fd_, &count, sizeof(count));
  std::lock_guard lock(mutex_);
  return std::exchange(queue_, {});
}

}  // namespace pinmark::linux_host
