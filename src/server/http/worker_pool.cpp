// The handler threads.
#include "server/http/worker_pool.h"

#include <algorithm>

namespace pinmark::server {

// Runs posted jobs on a fixed set of threads, at least one even for a zero or negative count. Jobs
// wait in a deque guarded by mutex_, and after closing_ is set the threads drain it before the
// destructor's joins return.
WorkerPool::WorkerPool(int threads) {
  const int n = std::max(1, threads);
  threads_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_)
    t.join();
}

void WorkerPool::post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void WorkerPool::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // closing and nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The mutex is released here, so other threads can post and take jobs meanwhile.
    job();
  }
}

}  // namespace pinmark::server
