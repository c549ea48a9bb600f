/*
 * Keeps delayed work in a heap with the earliest item in front and runs it either on a worker
 * thread by the steady clock or on the caller's thread by a hand-moved clock. Both schedulers take
 * an item out under their lock and run it with the lock released, so work may schedule more work.
 * The sequence number taken at scheduling settles equal due times.
 */
#include "platform/services/delay_scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace ir::platform {

namespace {

template <class Item>
bool LaterFirst(const Item& a, const Item& b) {
  // std::push_heap keeps the greatest element in front; "greater" here
  // means due later, so the front is the item due first.
  if (a.due != b.due) return a.due > b.due;
  // Equal due times fall back to scheduling order, which a heap alone does not preserve.
  return a.sequence > b.sequence;
}

std::chrono::milliseconds SecondsToWholeMilliseconds(float seconds) {
  if (!(seconds > 0.0f)) return std::chrono::milliseconds(0);  // also NaN
  // Rounds down: 0.3f gives 300 ms and 0.0004f gives 0 ms, which is due at once.
  const double ms = std::floor(static_cast<double>(seconds) * 1000.0);
  // Waits beyond a day are clamped; nothing in the game waits that long.
  return std::chrono::milliseconds(static_cast<int64_t>(std::min(ms, 86'400'000.0)));
}

}  // namespace

WorkerTimer::~WorkerTimer() { Shutdown(); }

void WorkerTimer::SetErrorCallback(ErrorCallback callback) {
  std::lock_guard lock(mutex_);
  onError_ = std::move(callback);
}

bool WorkerTimer::Schedule(float seconds, std::function<void()> work) {
  return ScheduleAfter(SecondsToWholeMilliseconds(seconds), std::move(work));
}

bool WorkerTimer::ScheduleAfter(std::chrono::milliseconds wait, std::function<void()> work) {
  if (!work) return false;
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  if (wait.count() < 0) wait = std::chrono::milliseconds(0);
  items_.push_back(Item{std::chrono::steady_clock::now() + wait, nextSequence_++, std::move(work)});
  std::push_heap(items_.begin(), items_.end(), LaterFirst<Item>);
  // The new thread's first act in Run is to take the mutex held here, so threadId_ is set before
  // any work can run.
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Run(); });
    threadId_ = thread_.get_id();
  }
  // The worker may be sleeping towards a later item; waking it makes it look at the front again.
  wake_.notify_one();
  return true;
}

void WorkerTimer::Shutdown() {
  std::thread worker;
  std::vector<Item> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(items_);
    // Taking the thread out leaves thread_ not joinable, so a second Shutdown finds nothing to
    // join.
    worker = std::move(thread_);
  }
  wake_.notify_all();
  // Joined without the lock, because Run needs it to see stopping_. Work already running finishes
  // first.
  if (worker.joinable()) worker.join();
  // `dropped` is destroyed here, outside the lock: the closures may own
  // objects whose destructors take other locks.
}

bool WorkerTimer::IsWorkerThread() const {
  std::lock_guard lock(mutex_);
  // Before the first item is scheduled threadId_ is the default id, which equals no running
  // thread's.
  return std::this_thread::get_id() == threadId_;
}

void WorkerTimer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (items_.empty()) {
      wake_.wait(lock);
      // Each wait goes back to the top, so a spurious wakeup, an earlier item or a shutdown is
      // judged afresh.
      continue;
    }
    const auto due = items_.front().due;
    if (std::chrono::steady_clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    std::pop_heap(items_.begin(), items_.end(), LaterFirst<Item>);
    Item item = std::move(items_.back());
    items_.pop_back();
    // Copied under the lock because it is called after the lock is released.
    ErrorCallback onError = onError_;
    lock.unlock();
    try {
      item.work();
    } catch (const std::exception& e) {
      if (onError) onError(e.what());
    } catch (...) {
      if (onError) onError("unknown exception");
    }
    item.work = nullptr;  // release captured state before taking the lock
    lock.lock();
  }
}

bool ManualScheduler::Schedule(float seconds, std::function<void()> work) {
  if (!work) return false;
  std::lock_guard lock(mutex_);
  const double wait = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
  items_.push_back(Item{now_.load() + wait, nextSequence_++, std::move(work)});
  std::push_heap(items_.begin(), items_.end(), LaterFirst<Item>);
  NoteNextDue();
  return true;
}

void ManualScheduler::NoteNextDue() {
  nextDue_.store(items_.empty() ? std::numeric_limits<double>::infinity() : items_.front().due);
}

bool ManualScheduler::PopDue(double limit, Item& out) {
  std::lock_guard lock(mutex_);
  if (items_.empty() || items_.front().due > limit) return false;
  std::pop_heap(items_.begin(), items_.end(), LaterFirst<Item>);
  out = std::move(items_.back());
  items_.pop_back();
  NoteNextDue();
  // The clock moves to the item's own time before its work runs, so follow-up work counts from
  // there. During Advance(1) from 0, work due at 0.25 that schedules 0.5 more lands at 0.75 and
  // still runs in that call.
  RaiseNow(out.due);
  return true;
}

void ManualScheduler::Advance(float seconds) {
  const double limit = now_.load() + (seconds > 0.0f ? static_cast<double>(seconds) : 0.0);
  if (nextDue_.load() <= limit) {
    Item item;
    while (PopDue(limit, item)) item.work();
  }
  RaiseNow(limit);
}

void ManualScheduler::RaiseNow(double to) {
  double current = now_.load();
  // A failed exchange reloads current, so the loop ends once the clock has reached the target, and
  // the clock cannot go back.
  while (current < to && !now_.compare_exchange_weak(current, to)) {
  }
}

void ManualScheduler::RunAll() {
  // Also runs what the work itself adds, and returns once the heap is empty; the clock stops at
  // the last due time, not at infinity.
  Item item;
  while (PopDue(std::numeric_limits<double>::infinity(), item)) item.work();
}

double ManualScheduler::Now() const { return now_.load(); }

std::size_t ManualScheduler::PendingCount() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace ir::platform
