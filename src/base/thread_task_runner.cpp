// The threaded task runner: one mutex guards the work queue, the armed timers and the thread
// bookkeeping; workers wait on one condition variable, the timer thread and shutdown on a clock
// waiter, the timer thread without armed timers on a condition variable of its own (its idle
// time is real time, not time on the clock). No task and no stop signal is ever destroyed while
// the mutex is held (their destructors may run arbitrary code), and no task runs under it.
//
// A thread that ends on its own moves its std::thread into `ended` and, after unlocking, joins
// the ones that ended before it; shutdown joins the rest. Once `stopping` is set no thread ends
// on its own, so shutdown owns the thread bookkeeping from then on.
#include "base/thread_task_runner.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/clock_waiter.h"
#include "base/timer_queue.h"

namespace pinmark {
namespace {

// A posted task (its signal is the runner's shutdown signal) or a fired timer.
struct Job {
  TimerEntry entry;
  bool timer;
};

// Longer idle times count as this, so the real-time wait never overflows.
constexpr Clock::Duration kLongestIdleTime = std::chrono::hours(24);

// The runner whose worker the current thread is, if any.
thread_local const void* tlsRunnerCore = nullptr;

}  // namespace

struct ThreadTaskRunner::Core : std::enable_shared_from_this<Core> {
  Core(const Clock& clock, std::size_t threadLimit, Clock::Duration idle, TimerTasks where)
      : waiter(clock),
        maxThreads(std::max<std::size_t>(1, threadLimit)),
        idleTime(std::clamp<Clock::Duration>(idle, Clock::Duration::zero(), kLongestIdleTime)),
        timerTasks(where),
        shutdownSignal(clock) {}

  void enqueue(Job job);
  void startTimerThread();
  void wakeTimerThread();
  void timerCancelled();
  // With the mutex held by `lock`: moves `self` (the calling thread's own std::thread) into
  // `ended`, then unlocks and joins the threads that ended before.
  void endThisThread(std::unique_lock<std::mutex>& lock, std::thread self);
  void workerLoop();
  void timerLoop();
  // With the mutex held by `lock`: runs a job taken from the queue (or a due timer, on the timer
  // thread) without the mutex, then puts a periodic timer back or lets the job go.
  void runJob(std::unique_lock<std::mutex>& lock, Job job, bool onTimerThread = false);
  // Puts a periodic timer back after its run that started at `started`; false when it is over.
  bool rearm(Job& job, Clock::TimePoint started);

  ClockWaiter waiter;  // its mutex guards every field below
  std::condition_variable workReady;
  std::condition_variable timerWork;  // the timer thread waits on it while no timer is armed
  const std::size_t maxThreads;
  const Clock::Duration idleTime;  // real time
  const TimerTasks timerTasks;
  const StopSignal shutdownSignal;  // the token of posted tasks

  bool accepting = true;
  bool stopping = false;  // timers are over; workers end once the queue is empty
  std::deque<Job> queue;
  TimerQueue timers;
  uint64_t timersChanged = 0;  // counts additions, so the timer thread re-reads its deadline
  bool sweepCancelled = false;
  std::vector<std::thread> workers;
  std::thread timerThread;                       // joinable while the timer thread runs
  std::vector<std::thread> ended;                // threads that ended on their own, not joined yet
  std::size_t busy = 0;                          // workers running a job
  bool timerThreadBusy = false;                  // the timer thread running a job (OnTimerThread)
  std::vector<const StopSignal*> runningTimers;  // signals of the timer jobs being run
};

// --- Core: queue and threads ---------------------------------------------------------------

void ThreadTaskRunner::Core::enqueue(Job job) {
  queue.push_back(std::move(job));
  const std::size_t idle = workers.size() - busy;
  if (queue.size() > idle && workers.size() < maxThreads) {
    try {
      workers.emplace_back([self = shared_from_this()] { self->workerLoop(); });
    } catch (const std::system_error&) {
      // No new thread now: the job waits for a worker that exists or is started later.
    }
  }
  workReady.notify_one();
}

void ThreadTaskRunner::Core::startTimerThread() {
  if (timerThread.joinable()) return;
  try {
    timerThread = std::thread([self = shared_from_this()] { self->timerLoop(); });
  } catch (const std::system_error&) {
    // Retried with the next timer; until then armed timers wait.
  }
}

void ThreadTaskRunner::Core::wakeTimerThread() {
  waiter.notifyAll();
  timerWork.notify_all();
}

void ThreadTaskRunner::Core::timerCancelled() {
  {
    std::lock_guard<std::mutex> lock(waiter.mutex());
    sweepCancelled = true;
  }
  wakeTimerThread();
}

void ThreadTaskRunner::Core::endThisThread(std::unique_lock<std::mutex>& lock, std::thread self) {
  std::vector<std::thread> before;
  before.swap(ended);
  ended.push_back(std::move(self));
  lock.unlock();
  // They have left their loops and no longer take the mutex, so these joins end soon.
  for (std::thread& thread : before)
    thread.join();
}

void ThreadTaskRunner::Core::workerLoop() {
  tlsRunnerCore = this;
  std::unique_lock<std::mutex> lock(waiter.mutex());
  for (;;) {
    // The idle time starts again after every job; a worker woken for a job another one took
    // keeps waiting towards the same end.
    if (!workReady.wait_for(lock, idleTime, [&] { return !queue.empty() || stopping; })) {
      const auto self = std::find_if(
          workers.begin(), workers.end(),
          [id = std::this_thread::get_id()](const std::thread& t) { return t.get_id() == id; });
      std::thread own = std::move(*self);
      workers.erase(self);
      endThisThread(lock, std::move(own));
      return;
    }
    if (queue.empty()) break;
    Job job = std::move(queue.front());
    queue.pop_front();
    runJob(lock, std::move(job));
  }
}

void ThreadTaskRunner::Core::runJob(std::unique_lock<std::mutex>& lock, Job job,
                                    bool onTimerThread) {
  // Only workers count as busy: posted work gets a worker while the timer thread runs a job.
  if (onTimerThread) {
    timerThreadBusy = true;
  } else {
    ++busy;
  }
  if (job.timer) runningTimers.push_back(&job.entry.signal);
  lock.unlock();

  // A timer cancelled before this point never starts.
  const Clock::TimePoint started = waiter.clock().now();
  if (!job.timer || !job.entry.signal.stopped()) job.entry.task(job.entry.signal.token());

  lock.lock();
  if (onTimerThread) {
    timerThreadBusy = false;
  } else {
    --busy;
  }
  if (job.timer) {
    runningTimers.erase(std::find(runningTimers.begin(), runningTimers.end(), &job.entry.signal));
  }
  if (!rearm(job, started)) {
    lock.unlock();
    { const Job done = std::move(job); }
    lock.lock();
  }
  if (stopping) waiter.notifyAll();  // shutdown waits for the queue to drain
}

bool ThreadTaskRunner::Core::rearm(Job& job, Clock::TimePoint started) {
  if (!job.timer || !job.entry.periodic() || job.entry.signal.stopped() || stopping) return false;
  job.entry.deadline =
      nextPeriodicDeadline(job.entry.deadline, job.entry.interval, started, waiter.clock().now());
  timers.add(std::move(job.entry));
  ++timersChanged;
  startTimerThread();  // it may have ended during a long run
  wakeTimerThread();
  return true;
}

void ThreadTaskRunner::Core::timerLoop() {
  tlsRunnerCore = this;  // it runs tasks too with TimerTasks::OnTimerThread
  std::unique_lock<std::mutex> lock(waiter.mutex());
  std::vector<TimerEntry> dropped;
  while (!stopping) {
    if (sweepCancelled) {
      sweepCancelled = false;
      timers.takeCancelled(dropped);
    }
    if (!dropped.empty()) {
      lock.unlock();
      dropped.clear();
      lock.lock();
      continue;
    }
    const uint64_t seen = timersChanged;
    const auto changed = [&] { return stopping || sweepCancelled || timersChanged != seen; };
    const std::optional<Clock::TimePoint> next = timers.nextDeadline();
    if (!next) {
      if (!timerWork.wait_for(lock, idleTime, changed)) {
        if (!timers.empty()) {
          timers.takeAll(dropped);  // only cancelled ones are left; dropped above
          continue;
        }
        std::thread own = std::move(timerThread);
        endThisThread(lock, std::move(own));
        return;
      }
      continue;
    }
    if (std::optional<TimerEntry> due = timers.popDue(waiter.clock().now())) {
      if (due->signal.stopped()) {
        dropped.push_back(std::move(*due));
      } else if (timerTasks == TimerTasks::OnTimerThread) {
        runJob(lock, Job{std::move(*due), true}, true);
      } else {
        enqueue(Job{std::move(*due), true});
      }
      continue;
    }
    waiter.waitUntil(lock, *next, changed);
  }
}

// --- The runner ----------------------------------------------------------------------------

ThreadTaskRunner::ThreadTaskRunner(const Clock& clock, std::size_t maxThreads,
                                   Clock::Duration idleTime, TimerTasks timerTasks)
    : core_(std::make_shared<Core>(clock, maxThreads, idleTime, timerTasks)) {}

ThreadTaskRunner::~ThreadTaskRunner() {
  shutdown();
}

const Clock& ThreadTaskRunner::clock() const {
  return core_->waiter.clock();
}

std::size_t ThreadTaskRunner::threadCount() const {
  Core& c = *core_;
  std::lock_guard<std::mutex> lock(c.waiter.mutex());
  return c.workers.size() + (c.timerThread.joinable() ? 1 : 0);
}

bool ThreadTaskRunner::post(Task task) {
  if (task.empty()) return false;
  Core& c = *core_;
  std::lock_guard<std::mutex> lock(c.waiter.mutex());
  if (!c.accepting) return false;  // `task` is destroyed by the caller, after the unlock
  c.enqueue(Job{TimerEntry{{}, Clock::Duration::zero(), std::move(task), c.shutdownSignal}, false});
  return true;
}

TimerHandle ThreadTaskRunner::postDelayed(Clock::Duration delay, Task task) {
  return startTimer(delay, Clock::Duration::zero(), std::move(task));
}

TimerHandle ThreadTaskRunner::postPeriodic(Clock::Duration interval, Task task) {
  const Clock::Duration period = periodicInterval(interval);
  return startTimer(period, period, std::move(task));
}

TimerHandle ThreadTaskRunner::startTimer(Clock::Duration delay, Clock::Duration interval,
                                         Task task) {
  Core& c = *core_;
  StopSignal signal(c.waiter.clock());  // made outside the lock: it attaches to the clock
  TimerHandle handle(signal, [weak = std::weak_ptr<Core>(core_)] {
    if (const std::shared_ptr<Core> core = weak.lock()) core->timerCancelled();
  });
  bool accepted = false;
  if (!task.empty()) {
    std::lock_guard<std::mutex> lock(c.waiter.mutex());
    if (c.accepting) {
      const Clock::TimePoint deadline = timeAfter(c.waiter.clock().now(), delay);
      c.timers.add(TimerEntry{deadline, interval, std::move(task), signal});
      ++c.timersChanged;
      c.startTimerThread();
      accepted = true;
    }
  }
  if (accepted) {
    c.wakeTimerThread();
  } else {
    signal.stop();
  }
  return handle;
}

bool ThreadTaskRunner::shutdown(Clock::TimePoint deadline) {
  std::lock_guard<std::mutex> serial(shutdownMutex_);
  if (shutDown_) return finishedInTime_;
  shutDown_ = true;
  Core& c = *core_;

  // Cancel the timers: armed ones and fired ones still queued are taken out; running ones keep
  // running with their token stopped.
  std::vector<TimerEntry> droppedTimers;
  std::vector<Job> droppedJobs;
  std::vector<StopSignal> running;
  std::thread timerThread;
  std::vector<std::thread> ended;
  {
    std::lock_guard<std::mutex> lock(c.waiter.mutex());
    c.accepting = false;
    c.stopping = true;
    timerThread = std::move(c.timerThread);
    ended.swap(c.ended);
    c.timers.takeAll(droppedTimers);
    for (auto it = c.queue.begin(); it != c.queue.end();) {
      if (it->timer) {
        droppedJobs.push_back(std::move(*it));
        it = c.queue.erase(it);
      } else {
        ++it;
      }
    }
    for (const StopSignal* signal : c.runningTimers)
      running.push_back(*signal);
  }
  c.shutdownSignal.stop();
  for (const TimerEntry& entry : droppedTimers)
    entry.signal.stop();
  for (const Job& job : droppedJobs)
    job.entry.signal.stop();
  for (const StopSignal& signal : running)
    signal.stop();
  c.wakeTimerThread();
  c.workReady.notify_all();
  droppedTimers.clear();
  droppedJobs.clear();
  running.clear();
  for (std::thread& thread : ended)
    thread.join();

  // Let the queued and running tasks finish; a task calling this is not waited for.
  const bool onWorker = tlsRunnerCore == &c;
  {
    std::unique_lock<std::mutex> lock(c.waiter.mutex());
    finishedInTime_ = c.waiter.waitUntil(lock, deadline, [&] {
      return c.queue.empty() && c.busy + (c.timerThreadBusy ? 1u : 0u) == (onWorker ? 1u : 0u);
    });
    if (!finishedInTime_) {
      for (Job& job : c.queue)
        droppedJobs.push_back(std::move(job));
      c.queue.clear();
    }
  }
  c.workReady.notify_all();
  droppedJobs.clear();

  // No worker is started or ends on its own any more.
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(c.waiter.mutex());
    workers.swap(c.workers);
  }
  // The timer thread too: it arms nothing once stopping is set, and it may be running a task
  // (TimerTasks::OnTimerThread), the one calling this perhaps, waited for above.
  if (timerThread.joinable()) workers.push_back(std::move(timerThread));
  const std::thread::id self = std::this_thread::get_id();
  for (std::thread& worker : workers) {
    if (finishedInTime_ && worker.get_id() != self) {
      worker.join();
    } else {
      worker.detach();
    }
  }
  return finishedInTime_;
}

}  // namespace pinmark
