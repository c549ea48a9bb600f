#include "platform/file_write_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

using testing::TempFolder;

// A writer that records each replacement and holds the queue's thread in
// its first one until released, so later writes are known to be queued.
class HeldWriter {
public:
  FileWriteQueue::Writer Writer() {
    return [this](const std::filesystem::path& path, std::string_view bytes) {
      std::unique_lock lock(mutex_);
      done_.emplace_back(path.string(), std::string(bytes));
      entered_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      return std::string();
    };
  }
  void AwaitFirst() {
    std::unique_lock lock(mutex_);
    entered_.wait(lock, [this] { return !done_.empty(); });
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }
  std::vector<std::pair<std::string, std::string>> Done() {
    std::lock_guard lock(mutex_);
    return done_;
  }

private:
  std::mutex mutex_;
  std::condition_variable entered_, changed_;
  bool released_ = false;
  std::vector<std::pair<std::string, std::string>> done_;
};

TEST(FileWriteQueue, WritesInOrderAndAQueuedWriteOfTheSameFileTakesTheLaterBytes) {
  HeldWriter writer;
  FileWriteQueue queue(writer.Writer());
  queue.Write("a", "a1");
  writer.AwaitFirst();  // "a1" is being written: the rest waits in the line
  queue.Write("b", "b1");
  queue.Write("c", "c1");
  queue.Write("b", "b2");  // replaces "b1" in its place
  queue.Write("a", "a2");  // "a1" has started: this one comes after it
  writer.Release();
  queue.Wait();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a", "a1"}, {"b", "b2"}, {"c", "c1"}, {"a", "a2"}};
  EXPECT_EQ(writer.Done(), expected);
}

TEST(FileWriteQueue, WaitAndTheDestructorLeaveTheLatestWholeFilesOnTheDisk) {
  TempFolder tmp;
  const auto first = tmp.Path() / "sub" / "one.json";
  const auto second = tmp.Path() / "two.json";
  {
    FileWriteQueue queue;
    for (int i = 0; i < 20; ++i) queue.Write(first, "version " + std::to_string(i));
    queue.Wait();
    EXPECT_EQ(ReadWholeFile(first), "version 19");
    queue.Write(second, "last");
  }  // the destructor waits for "last"
  EXPECT_EQ(ReadWholeFile(second), "last");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tmp.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"sub", "two.json"}));  // no temporary file is left
  EXPECT_TRUE(FileWriteQueue().TakeFailures().empty());
}

TEST(FileWriteQueue, AFailureIsKeptWithTheCallersWordingAndLeavesTheOldContentWhole) {
  TempFolder tmp;
  // The target is a folder: the replacement fails after the temporary file was written.
  const auto target = tmp.Path() / "cache";
  std::filesystem::create_directories(target);
  std::ofstream(target / "kept") << "old";
  const auto other = tmp.Path() / "other";
  FileWriteQueue queue;
  queue.Write(target, "new", {LogLevel::Warning, "Cache not saved (", "); kept in memory"});
  queue.Write(other, "fine");
  queue.Wait();
  const std::vector<FileWriteQueue::Failure> failures = queue.TakeFailures();
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].level, LogLevel::Warning);
  EXPECT_TRUE(failures[0].line.starts_with("Cache not saved (cannot replace " + target.string())) << failures[0].line;
  EXPECT_TRUE(failures[0].line.ends_with("); kept in memory")) << failures[0].line;
  EXPECT_TRUE(queue.TakeFailures().empty());  // each failure is handed out once
  EXPECT_EQ(ReadWholeFile(target / "kept"), "old");
  EXPECT_EQ(ReadWholeFile(other), "fine");  // a failure does not stop the line
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.Path())) ++entries;
  EXPECT_EQ(entries, 2U);
}

}  // namespace
}  // namespace ir::platform
