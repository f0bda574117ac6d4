// The kept worker threads behind RunInParallel.
#include "platform/workers.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

// More threads than this gain nothing on a month: its text is read from
// memory at the memory's speed.
constexpr int kWidestPool = 8;
// After a task, or when told one is coming, a worker watches for the next
// this long before it sleeps: waking a sleeping thread costs more than a
// part of a month takes.
constexpr std::chrono::microseconds kWatch{100};

// One task being run. Part n is first offered to worker n (the caller's
// is part 0), so that the same part of successive tasks runs where the
// last one left its memory in the cache; a part not yet taken is taken by
// whichever thread is free.
struct Job {
  Job(const std::function<void(int)>& work, int count) : task(&work), parts(count), claimed(count), left(count) {}
  const std::function<void(int)>* task;
  int parts;
  std::vector<std::atomic<bool>> claimed;
  std::atomic<int> left;
  bool Claim(int part) { return !claimed[static_cast<std::size_t>(part)].exchange(true); }
};

struct Pool {
  std::mutex lock;
  std::condition_variable wake;  // a new job, for the workers
  std::condition_variable done;  // a job's last part, or a worker let go of it
  std::atomic<Job*> job{nullptr};            // set and cleared under lock, taken without
  std::atomic<unsigned long> generation{0};  // changed under lock, watched without
  unsigned long alerts = 0;  // told a task is coming
  std::atomic<int> holding{0};  // workers that hold the current job or may
  int workers = 0;
  pid_t owner = 0;  // the process the workers belong to
};

// Never destroyed: the workers wait in it until the process ends.
Pool& ThePool() {
  static Pool& pool = *new Pool;
  return pool;
}

void RunPart(Pool& pool, Job& job, int part) {
  (*job.task)(part);
  if (job.left.fetch_sub(1) == 1) {
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.done.notify_all();
  }
}

// Runs the thread's own part, then any part not taken yet.
void RunParts(Pool& pool, Job& job, int own) {
  if (own < job.parts && job.Claim(own)) RunPart(pool, job, own);
  for (int part = 0; part < job.parts; ++part)
    if (job.Claim(part)) RunPart(pool, job, part);
}

// A worker lets go of a job it held; the last wakes a caller waiting to
// clear it.
void LetGo(Pool& pool) {
  if (pool.holding.fetch_sub(1) == 1) {
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.done.notify_all();
  }
}

// The current job if it is one not taken yet, now held; else nullptr.
// Taken without the lock, which workers all watching would contend for:
// a worker counts itself a holder before it looks at the job, and the
// caller clears the job before it waits for the holders to be none, so a
// job a worker finds stays alive until it lets go.
Job* TakeJob(Pool& pool, unsigned long& seen) {
  const unsigned long generation = pool.generation.load();
  if (generation == seen) return nullptr;
  pool.holding.fetch_add(1);
  Job* job = pool.job.load();
  seen = generation;  // its job, or one after it that this finds
  if (job == nullptr) LetGo(pool);
  return job;
}

// Asks ready() again and again for kWatch, yielding between; whether it
// answered true.
template <class Ready>
bool WatchFor(const Ready& ready) {
  const auto until = std::chrono::steady_clock::now() + kWatch;
  do {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      std::this_thread::yield();
    }
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

// Watches for a new job for a while; the job taken, or nullptr.
Job* WatchForJob(Pool& pool, unsigned long& seen) {
  Job* job = nullptr;
  WatchFor([&] { return pool.generation.load(std::memory_order_relaxed) != seen && (job = TakeJob(pool, seen)) != nullptr; });
  return job;
}

void Work(Pool& pool, int own) {
  unsigned long seen = 0, alerted = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(pool.lock);
      pool.wake.wait(hold, [&] { return (pool.job != nullptr && pool.generation != seen) || pool.alerts != alerted; });
      alerted = pool.alerts;
    }
    Job* job = TakeJob(pool, seen);
    for (job = job ? job : WatchForJob(pool, seen); job != nullptr; job = WatchForJob(pool, seen)) {
      RunParts(pool, *job, own);
      LetGo(pool);
    }
  }
}

// Watches the parts of the caller's job that other threads run, and the
// workers letting go of it, for a while before it sleeps: they end about
// when its own part does, and a sleeping caller is woken later than a
// watching one sees them end.
void AwaitParts(const Pool& pool, const Job& job) {
  WatchFor([&] { return job.left.load() == 0 && pool.holding.load() == 0; });
}

// Starts the workers; false when none could be started.
bool StartWorkers(Pool& pool) {
  pool.owner = ::getpid();
  for (int i = 1; i < ParallelWidth(); ++i) {
    try {
      std::thread(Work, std::ref(pool), i).detach();
      ++pool.workers;
    } catch (const std::system_error&) {
      break;
    }
  }
  return pool.workers > 0;
}

// The workers, started the first time; false in a child process made by
// fork (the workers did not come with it) or where none could be started.
bool HaveWorkers(Pool& pool) {
  static const bool started = StartWorkers(pool);
  return started && pool.owner == ::getpid();
}

}  // namespace

int ParallelWidth() {
  static const int width = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kWidestPool);
  return width;
}

void ExpectParallelWork() {
  Pool& pool = ThePool();
  if (!HaveWorkers(pool)) return;
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    ++pool.alerts;
  }
  pool.wake.notify_all();
}

void RunInParallel(int parts, const std::function<void(int part)>& task) {
  Pool& pool = ThePool();
  if (parts <= 1 || !HaveWorkers(pool)) {
    for (int part = 0; part < parts; ++part) task(part);
    return;
  }
  Job job(task, parts);
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    if (pool.job == nullptr) {
      pool.job = &job;
      ++pool.generation;
    } else {
      job.parts = 0;  // another thread's task holds the workers: this one runs here
    }
  }
  if (job.parts == 0) {
    for (int part = 0; part < parts; ++part) task(part);
    return;
  }
  pool.wake.notify_all();
  RunParts(pool, job, 0);
  AwaitParts(pool, job);
  std::unique_lock<std::mutex> hold(pool.lock);
  pool.done.wait(hold, [&] { return job.left.load() == 0; });
  // No worker may take the job once it is gone from the stack.
  pool.job = nullptr;
  pool.done.wait(hold, [&] { return pool.holding == 0; });
}

}  // namespace platform
