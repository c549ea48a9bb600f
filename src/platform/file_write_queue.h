#pragma once
// Replaces whole files on a thread of its own, so the caller does not wait
// for the disk (a temporary file's flush, the rename and the folder's flush
// take a millisecond or more each time). Each write is the same whole
// replacement as WriteFileAtomically: a kill or a power loss leaves either
// the old file or the whole new one; a write still queued when the process
// is killed is lost and its file keeps its old content.
//
// Writes are done in the order they were asked for. A write asked for while
// an earlier write of the same file is still queued (not yet started)
// replaces that write's bytes in its place in the line, so only the latest
// bytes reach the disk. Wait returns when everything asked for before it is
// on the disk; the destructor waits too. The thread starts with the first
// write and sleeps between writes; when no thread can be started the write
// is done on the caller's thread.
//
// Failures are kept, with the caller's wording around the reason, for the
// caller's thread to log (TakeFailures): log sinks may feed the main
// thread's trace, so the writer thread logs nothing itself.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/log.h"

namespace ir::platform {

class FileWriteQueue {
public:
  // How a failed write is reported: `before` + what failed + `after`, at
  // `level`. What failed names the file and the system's reason.
  struct FailureWording {
    LogLevel level = LogLevel::Error;
    std::string before;
    std::string after;
  };
  struct Failure {
    LogLevel level = LogLevel::Error;
    std::string line;
  };

  // Does one replacement; returns what failed, or an empty text. Tests
  // give one that records the order or holds the thread.
  using Writer = std::function<std::string(const std::filesystem::path&, std::string_view)>;

  explicit FileWriteQueue(Writer writer = &WriteFileAtomically);
  ~FileWriteQueue();
  FileWriteQueue(const FileWriteQueue&) = delete;
  FileWriteQueue& operator=(const FileWriteQueue&) = delete;

  // Asks for `path` to be replaced by `bytes`; returns at once.
  void Write(std::filesystem::path path, std::string bytes, FailureWording wording);
  // As above; a failure is reported as what failed, at level Error.
  void Write(std::filesystem::path path, std::string bytes);
  // Waits until every write asked for so far is done.
  void Wait();
  // The failures since the last call, oldest first.
  std::vector<Failure> TakeFailures();

private:
  struct Request {
    std::filesystem::path path;
    std::string bytes;
    FailureWording wording;
  };

  void Run();
  void Record(const Request& request, const std::string& problem);

  const Writer writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Request> queued_;
  bool writing_ = false;  // the thread has taken a request out of the line
  bool stopping_ = false;
  std::vector<Failure> failures_;
  std::atomic<bool> hasFailures_{false};  // failures_ is not empty; read without the lock
  std::thread thread_;
};

// Replaces `path` by `bytes` through `writes` when there is a queue (its
// owner logs a failure), else at once with WriteFileAtomically, a failure
// then logged to `log` (when given) in the same words. So a service words
// its failure once, whether or not it was given a queue.
void ReplaceWholeFile(FileWriteQueue* writes, Logger* log, std::filesystem::path path, std::string bytes,
                      FileWriteQueue::FailureWording wording);

}  // namespace ir::platform
