#pragma once
// Work handed to the main thread. Completions of the outside services and
// delayed signal deliveries arrive on worker threads; whatever they do to
// game state is posted here and runs when the game loop drains the queue
// (once per frame), so game code runs on one thread and takes no locks.
//
// The main thread is the thread that created the queue.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ir::game {

// Owned by an object whose posted work must not run after it is gone: work
// posted with the token's Guard() is skipped once the token is destroyed.
// Create and destroy it on the main thread.
class LifetimeToken {
public:
  std::weak_ptr<void> Guard() const { return alive_; }

private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class MainThreadQueue {
public:
  MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  // Queues `work` for the next Drain. Any thread.
  void Post(std::function<void()> work);
  // Same, skipped if `guard` has expired by the time it would run.
  void Post(std::weak_ptr<void> guard, std::function<void()> work);
  // Runs `work` at once on the main thread, otherwise posts it.
  void RunOnMainThread(std::weak_ptr<void> guard, std::function<void()> work);

  // Runs the work queued before the call, in order; work posted while
  // draining waits for the next Drain. If a piece of work throws, the rest
  // stays queued and the exception leaves Drain. Returns how many ran.
  std::size_t Drain();

  // Blocks until work is queued or `timeout` passes; true when work waits.
  // For tests and headless runs that wait on workers.
  bool WaitForWork(std::chrono::milliseconds timeout);

  std::size_t Size() const;

private:
  std::thread::id mainThread_;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> work_;
  // work_.size(), written under the lock: Drain runs every frame and mostly
  // finds nothing queued, which this tells it without the lock.
  std::atomic<std::size_t> queued_ = 0;
};

}  // namespace ir::game
