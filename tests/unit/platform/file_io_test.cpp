/*
 * Checks WriteFileAtomically and ReadWholeFile against a real folder that each test makes for
 * itself. Writes report through a returned string, empty on success and a message otherwise, while
 * reads give an optional that is empty when there is nothing to read. The write tests also list
 * the target's folder, because a leftover temporary file shows up there and not in the file's
 * content.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

using testing::TempFolder;

// Names of the files in a folder, for checking that no temporary file is left.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

TEST(FileIo, WriteMakesTheFoldersReplacesTheFileAndLeavesNoTemporaryFile) {
  TempFolder tmp;
  const auto file = tmp.Path() / "a" / "b" / "settings.json";
  ASSERT_EQ(WriteFileAtomically(file, "first"), "");
  // The length 13 counts "second", the zero byte and "binary" (6 + 1 + 6); without it the string
  // would end at the zero byte.
  ASSERT_EQ(WriteFileAtomically(file, std::string("second\0binary", 13)), "");
  EXPECT_EQ(ReadWholeFile(file), std::string("second\0binary", 13));
  EXPECT_EQ(Entries(file.parent_path()), std::vector<std::string>{"settings.json"});
  // The mode must be exactly rw-r--r--, so a file left readable by its owner alone fails here.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

TEST(FileIo, AFailedWriteSaysWhatAndWhereAndKeepsTheOldContent) {
  TempFolder tmp;
  // The target is a folder: the rename fails after the temporary file was written.
  const auto folder = tmp.Path() / "cache";
  std::filesystem::create_directories(folder / "inside");
  const std::string problem = WriteFileAtomically(folder, "x");
  EXPECT_NE(problem.find("cannot replace " + folder.string()), std::string::npos) << problem;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
  EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"cache"});
  // A parent that is a file: the folder cannot be made.
  std::ofstream(tmp.Path() / "plain") << "old";
  // "plain" is a regular file, so no folder of that name can be made to hold "f".
  const std::string noFolder = WriteFileAtomically(tmp.Path() / "plain" / "f", "x");
  EXPECT_NE(noFolder.find("cannot make the folder"), std::string::npos) << noFolder;
  EXPECT_EQ(ReadWholeFile(tmp.Path() / "plain"), "old");
}

TEST(FileIo, ConcurrentWritersOfOneFileEachLeaveAWholeFile) {
  TempFolder tmp;
  const auto file = tmp.Path() / "sounds.bin";
  const std::string a(200000, 'a'), b(200000, 'b');
  std::vector<std::thread> writers;
  std::vector<std::string> results(8);
  // The results are sized before any thread starts, so each thread assigns its own element and the
  // vector never reallocates. The index is captured by value because the loop goes on changing it.
  for (size_t i = 0; i < results.size(); ++i)
    writers.emplace_back([&, i] { results[i] = WriteFileAtomically(file, i % 2 ? a : b); });
  for (auto& w : writers) w.join();
  for (const auto& r : results) EXPECT_EQ(r, "");
  const std::optional<std::string> text = ReadWholeFile(file);
  ASSERT_TRUE(text);
  // A mix of both writers' bytes, or a shortened file, equals neither string.
  EXPECT_TRUE(*text == a || *text == b);
  EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"sounds.bin"});
}

TEST(FileIo, ReadingAMissingFileOrAFolderGivesNothing) {
  TempFolder tmp;
  EXPECT_FALSE(ReadWholeFile(tmp.Path() / "missing"));
  EXPECT_EQ(ReadWholeFile(tmp.Path()), std::nullopt);
}

}  // namespace
}  // namespace ir::platform
