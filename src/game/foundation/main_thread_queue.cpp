/*
 * Threads append work under the mutex, and Drain takes it out piece by piece in the order it was
 * posted.
 */
#include "game/foundation/main_thread_queue.h"

namespace ir::game {

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    queued_.store(work_.size());
  }
  posted_.notify_all();
}

void MainThreadQueue::Post(std::weak_ptr<void> guard, std::function<void()> work) {
  if (!work) return;
  // The guard is tested when the work runs, not when it is posted, so an owner destroyed in
  // between is noticed.
  Post([guard = std::move(guard), work = std::move(work)] {
    if (!guard.expired()) work();
  });
}

void MainThreadQueue::RunOnMainThread(std::weak_ptr<void> guard, std::function<void()> work) {
  if (!work) return;
  if (IsMainThread()) {
    if (!guard.expired()) work();
    return;
  }
  Post(std::move(guard), std::move(work));
}

std::size_t MainThreadQueue::Drain() {
  if (queued_.load() == 0) return 0;
  std::size_t budget;
  {
    std::lock_guard lock(mutex_);
    // Fixing the count first keeps work that reposts itself from holding the frame: with 3 queued,
    // at most 3 run.
    budget = work_.size();
  }
  std::size_t ran = 0;
  while (ran < budget) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (work_.empty()) break;
      work = std::move(work_.front());
      work_.pop_front();
      queued_.store(work_.size());
    }
    ++ran;
    // Runs unlocked because work may call Post, which takes the same non-recursive mutex.
    work();
  }
  return ran;
}

bool MainThreadQueue::WaitForWork(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [this] { return !work_.empty(); });
}

std::size_t MainThreadQueue::Size() const {
  std::lock_guard lock(mutex_);
  return work_.size();
}

}  // namespace ir::game
