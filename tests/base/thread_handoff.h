// Hand-offs between test threads, built on a mutex and a condition variable. (The C++20 latch
// and semaphores of MinGW's libstdc++ wait by polling with growing sleeps, and under Wine a wait
// can miss its wake-up for good.)
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace pinmark {

// Counts down from a number; wait() returns once it reached zero.
class Latch {
 public:
  explicit Latch(std::ptrdiff_t count) : count_(count) {}

  void countDown() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--count_ <= 0) zero_.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    zero_.wait(lock, [&] { return count_ <= 0; });
  }
  void arriveAndWait() {
    countDown();
    wait();
  }

 private:
  std::mutex mutex_;
  std::condition_variable zero_;
  std::ptrdiff_t count_;
};

// Counts releases; each acquire() waits for one and takes it.
class Semaphore {
 public:
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    available_.notify_one();
  }
  void acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    available_.wait(lock, [&] { return count_ > 0; });
    --count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable available_;
  std::ptrdiff_t count_ = 0;
};

}  // namespace pinmark
