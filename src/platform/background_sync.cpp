/*
 * Runs fdatasync for one file on a worker thread, driven by two counters under one mutex. Request
 * raises requested_, Run copies it, syncs and stores the copy in done_, and Wait sleeps until the
 * two are equal.
 */
#include "platform/background_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace ir::platform {

BackgroundSync::BackgroundSync(std::filesystem::path file) : file_(std::move(file)) {}

BackgroundSync::~BackgroundSync() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Joined before the descriptor closes, since Run may still be syncing through it.
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

bool BackgroundSync::Request() {
  if (fd_ < 0) {
    fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
  }
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;  // no thread to be had: the caller syncs
    }
  }
  {
    std::lock_guard lock(mutex_);
    ++requested_;
  }
  changed_.notify_all();
  return true;
}

void BackgroundSync::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return done_ == requested_; });
}

uint64_t BackgroundSync::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

std::string BackgroundSync::TakeFailure() {
  std::lock_guard lock(mutex_);
  std::string failure = std::move(failure_);
  failure_.clear();
  return failure;
}

void BackgroundSync::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Requests still open are served before the thread stops.
    changed_.wait(lock, [this] { return stopping_ || done_ != requested_; });
    if (done_ == requested_) return;
    // Fixed before unlocking: if requests 2 and 3 arrive while 1 syncs, done_ becomes 1 and one
    // more sync covers both.
    const uint64_t target = requested_;
    lock.unlock();
    const int rc = ::fdatasync(fd_);
    const int error = rc == 0 ? 0 : errno;
    lock.lock();
    if (error != 0 && failure_.empty()) failure_ = std::strerror(error);
    // Advances after a failed sync as well, otherwise Wait would block forever.
    done_ = target;
    changed_.notify_all();
  }
}

}  // namespace ir::platform
