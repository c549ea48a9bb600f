#pragma once
// Running work after a delay. The local stand-ins of the outside services
// complete their operations through an IDelayScheduler, so production code
// gets real latency on a worker thread (WorkerTimer) while tests move time by
// hand (ManualScheduler) and see every completion deterministically.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ir::platform {

class IDelayScheduler {
public:
  virtual ~IDelayScheduler() = default;
  // Runs `work` once, `seconds` from now (a negative wait counts as zero).
  // Returns false when the scheduler no longer accepts work (shut down).
  virtual bool Schedule(float seconds, std::function<void()> work) = 0;
};

// One background thread that runs scheduled work when it is due, in order of
// due time (equal times in the order they were scheduled). The thread starts
// with the first Schedule call and is joined by Shutdown or the destructor;
// work that is not yet due at shutdown is dropped without running. An
// exception escaping a piece of work is caught and handed to the error
// callback, and the thread goes on with the next piece.
class WorkerTimer : public IDelayScheduler {
public:
  using ErrorCallback = std::function<void(const std::string& message)>;

  WorkerTimer() = default;
  ~WorkerTimer() override;
  WorkerTimer(const WorkerTimer&) = delete;
  WorkerTimer& operator=(const WorkerTimer&) = delete;

  bool Schedule(float seconds, std::function<void()> work) override;
  // Same, with the wait in whole milliseconds.
  bool ScheduleAfter(std::chrono::milliseconds wait, std::function<void()> work);

  // Set before the first Schedule; called on the worker thread.
  void SetErrorCallback(ErrorCallback callback);

  // Stops accepting work, drops what is pending and joins the thread. Safe to
  // call more than once; must not be called from inside scheduled work.
  void Shutdown();

  // True when called on this timer's worker thread.
  bool IsWorkerThread() const;

private:
  struct Item {
    std::chrono::steady_clock::time_point due;
    uint64_t sequence;
    std::function<void()> work;
  };
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Item> items_;  // kept as a heap ordered by (due, sequence)
  uint64_t nextSequence_ = 0;
  bool stopping_ = false;
  std::thread thread_;
  std::thread::id threadId_;
  ErrorCallback onError_;
};

// A scheduler whose time only moves when a test calls Advance. Due work runs
// on the calling thread, in order of due time; work scheduled by running work
// runs in the same Advance if it falls due within it.
class ManualScheduler : public IDelayScheduler {
public:
  bool Schedule(float seconds, std::function<void()> work) override;

  // Moves time forward and runs everything that becomes due.
  void Advance(float seconds);
  // Runs everything scheduled, however far in the future, in due order.
  void RunAll();
  double Now() const;
  std::size_t PendingCount() const;

private:
  struct Item {
    double due;
    uint64_t sequence;
    std::function<void()> work;
  };
  bool PopDue(double limit, Item& out);
  // Keeps nextDue_ in step with the heap; called under the lock.
  void NoteNextDue();
  // now_ = max(now_, to), without the lock.
  void RaiseNow(double to);

  mutable std::mutex mutex_;
  std::vector<Item> items_;
  uint64_t nextSequence_ = 0;
  // Read and raised without the lock: a headless run advances the clock
  // every frame and mostly finds nothing due.
  std::atomic<double> now_ = 0.0;
  std::atomic<double> nextDue_ = std::numeric_limits<double>::infinity();  // the earliest item's time
};

}  // namespace ir::platform
