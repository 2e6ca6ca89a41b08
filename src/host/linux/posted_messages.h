// Messages posted from any thread to the host's loop: a queue behind an eventfd that becomes
// readable when something waits.
#pragma once

#include <deque>
#include <mutex>

#include "host/host_messages.h"

namespace pinmark::linux_host {

class PostedMessages {
 public:
  PostedMessages();
  ~PostedMessages();
  PostedMessages(const PostedMessages&) = delete;
  PostedMessages& operator=(const PostedMessages&) = delete;

  void post(HostMessage message);
  // What was posted, oldest first; clears the descriptor's readiness.
  std::deque<HostMessage> take();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::mutex mutex_;  // guards queue_
  std::deque<HostMessage> queue_;
};

}  // namespace pinmark::linux_host
