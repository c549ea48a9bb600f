/*
 * Hands whole-file replacements to one worker thread and keeps their failures for the caller.
 * Write adds a request or renews the one queued for the same path, Run takes requests from the
 * front, and Wait sleeps until none is queued or under way. One mutex guards the line, the flags
 * and the failure list; one condition variable wakes both the worker and the waiters.
 */
#include "platform/file_write_queue.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace ir::platform {

FileWriteQueue::FileWriteQueue(Writer writer) : writer_(std::move(writer)) {}

FileWriteQueue::~FileWriteQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void FileWriteQueue::Write(std::filesystem::path path, std::string bytes, FailureWording wording) {
  {
    std::lock_guard lock(mutex_);
    // A request the worker has already taken is no longer in the line, so a newer write of that
    // path queues behind it.
    auto same = std::find_if(queued_.begin(), queued_.end(), [&path](const Request& r) { return r.path == path; });
    if (same != queued_.end()) {
      same->bytes = std::move(bytes);
      same->wording = std::move(wording);
      return;
    }
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        // No thread to be had: this write is done here, as without a queue.
        const Request request{std::move(path), std::move(bytes), std::move(wording)};
        // Nothing can be queued while there is no thread, so writing here keeps the order. The
        // mutex stays held, as Record requires.
        Record(request, writer_(request.path, request.bytes));
        return;
      }
    }
    queued_.push_back(Request{std::move(path), std::move(bytes), std::move(wording)});
  }
  changed_.notify_all();
}

void FileWriteQueue::Write(std::filesystem::path path, std::string bytes) {
  Write(std::move(path), std::move(bytes), FailureWording{});
}

void FileWriteQueue::Wait() {
  std::unique_lock lock(mutex_);
  // writing_ covers the request that has left the line but is not yet on the disk.
  changed_.wait(lock, [this] { return queued_.empty() && !writing_; });
}

std::vector<FileWriteQueue::Failure> FileWriteQueue::TakeFailures() {
  // The game asks every frame; a failure recorded after this look is
  // handed out at the next call.
  if (!hasFailures_.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(mutex_);
  hasFailures_.store(false, std::memory_order_relaxed);
  return std::exchange(failures_, {});
}

// Called with the mutex held.
void FileWriteQueue::Record(const Request& request, const std::string& problem) {
  if (problem.empty()) return;
  failures_.push_back(Failure{request.wording.level, request.wording.before + problem + request.wording.after});
  hasFailures_.store(true, std::memory_order_release);
}

void FileWriteQueue::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Writes still queued are done before the thread stops.
    changed_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    // Waking with an empty line can only mean stopping_ is set.
    if (queued_.empty()) return;
    Request request = std::move(queued_.front());
    queued_.pop_front();
    writing_ = true;
    // Released during the disk work so that callers can go on queueing.
    lock.unlock();
    const std::string problem = writer_(request.path, request.bytes);
    lock.lock();
    // Recorded before writing_ is cleared, so a caller coming back from Wait finds the failure
    // with TakeFailures.
    Record(request, problem);
    writing_ = false;
    changed_.notify_all();
  }
}

void ReplaceWholeFile(FileWriteQueue* writes, Logger* log, std::filesystem::path path, std::string bytes,
                      FileWriteQueue::FailureWording wording) {
  if (writes) {
    writes->Write(std::move(path), std::move(bytes), std::move(wording));
    return;
  }
  const std::string problem = WriteFileAtomically(path, bytes);
  if (!problem.empty() && log) log->Log(wording.level, wording.before + problem + wording.after);
}

}  // namespace ir::platform
