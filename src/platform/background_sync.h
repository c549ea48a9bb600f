#pragma once
// Syncs one file to the disk on a thread of its own, so that the caller does
// not wait the disk's sync time (a millisecond or more on many disks): the
// preference store's flush hands it the sync of its WAL. Request returns at
// once; the syncs requested before a Wait are done when Wait returns, and
// the destructor waits for them too. The thread starts with the first
// request and sleeps between requests. Syncs requested while one runs are
// covered by the next one (a sync takes in everything written before it).
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace ir::platform {

class BackgroundSync {
public:
  explicit BackgroundSync(std::filesystem::path file);
  ~BackgroundSync();
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // Asks for a sync of what the file holds now; false (and nothing asked)
  // when the file cannot be opened, so the caller syncs it itself.
  bool Request();
  // Waits until every requested sync is done.
  void Wait();
  // Syncs done so far.
  uint64_t done() const;
  // The system's reason of the first failed sync since the last call, or
  // empty; for the caller to log on its own thread.
  std::string TakeFailure();

private:
  void Run();

  const std::filesystem::path file_;
  int fd_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t requested_ = 0;
  uint64_t done_ = 0;
  bool stopping_ = false;
  std::string failure_;
  std::thread thread_;
};

}  // namespace ir::platform
