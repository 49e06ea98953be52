#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// One turn of a busy wait. No pause instruction: in a virtual machine a
// pausing loop hands the processor back to the host, and the thread then
// answers a new job only after the host runs it again, which took longer
// than the jobs themselves.
inline void Relax() { std::atomic_signal_fence(std::memory_order_seq_cst); }

struct Job {
  size_t count = 0;
  const std::function<void(size_t)>* part = nullptr;
  std::atomic<size_t> next{0};   // the next part to take
  std::atomic<size_t> ended{0};  // parts that have ended
  std::atomic<int> workers{0};   // workers that hold the job
  std::mutex errorMutex;
  size_t errorIndex = 0;
  std::exception_ptr error;

  // Takes and runs parts until none is left; false when there was none.
  bool Work() {
    bool any = false;
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
      any = true;
      try {
        (*part)(i);
      } catch (...) {
        std::lock_guard lock(errorMutex);
        if (!error || i < errorIndex) {
          error = std::current_exception();
          errorIndex = i;
        }
      }
      ended.fetch_add(1, std::memory_order_acq_rel);
    }
    return any;
  }
  bool Taken() const { return next.load(std::memory_order_relaxed) >= count; }
  bool Done() const { return ended.load(std::memory_order_acquire) >= count; }
};

class Pool {
 public:
  Pool() {
    // One worker beside the caller. The jobs are short (a part of a
    // millisecond), so workers wait for them busily for a moment; on a
    // machine whose processors are shared (a virtual machine that counts
    // more processors than it may use at once) more busy workers take time
    // from the ones that work, and start-up got slower, not faster.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min<size_t>(cores, 2) - 1;
    for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { Run(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  size_t Width() const { return threads_.size() + 1; }

  void Submit(Job* job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(job);
      generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
  }
  // Takes the job off the list and waits until no worker holds it.
  void Retire(Job* job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
    }
    while (job->workers.load(std::memory_order_acquire) != 0) Relax();
  }

 private:
  // A job with parts left, or null.
  Job* Open() {
    for (Job* j : jobs_)
      if (!j->Taken()) return j;
    return nullptr;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (Job* job = Open()) {
        job->workers.fetch_add(1, std::memory_order_relaxed);
        lock.unlock();
        job->Work();
        // The job may end and go away as soon as this is seen.
        job->workers.fetch_sub(1, std::memory_order_release);
        lock.lock();
        continue;
      }
      // Jobs come in bursts at start-up: look again for a millisecond before
      // sleeping, since waking a sleeping thread costs more than the jobs.
      const unsigned seen = generation_.load(std::memory_order_acquire);
      lock.unlock();
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
      while (generation_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
        for (int i = 0; i < 64; ++i) Relax();
      lock.lock();
      if (generation_.load(std::memory_order_acquire) == seen && !Open())
        wake_.wait(lock, [&] { return stopping_ || generation_.load(std::memory_order_acquire) != seen; });
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job*> jobs_;
  std::atomic<unsigned> generation_{0};
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

size_t ParallelWidth() { return ThePool().Width(); }

void ParallelFor(size_t count, const std::function<void(size_t)>& part) {
  if (count == 0) return;
  Pool& pool = ThePool();
  if (count == 1 || pool.Width() == 1) {
    // Run in order; the first exception still waits for the other parts,
    // as it would with threads.
    std::exception_ptr error;
    for (size_t i = 0; i < count; ++i) {
      try {
        part(i);
      } catch (...) {
        if (!error) error = std::current_exception();
      }
    }
    if (error) std::rethrow_exception(error);
    return;
  }
  Job job;
  job.count = count;
  job.part = &part;
  pool.Submit(&job);
  job.Work();
  // Parts taken by workers are running: wait for them to end.
  while (!job.Done()) Relax();
  pool.Retire(&job);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace platform
