/*
 * Tests the file and text handling around crash reports: shortening the home folder in a text,
 * listing and pruning the reports in a folder, and refusing to install into a folder that cannot
 * be created. No crash is provoked here.
 */
#include "platform/crash_report.h"

#include <fstream>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace ir::platform::crash {
namespace {

// A match counts when the home folder starts a path and ends at a slash, a space or the end of the
// text. With home /home/ann, the text /home/anna/x must stay as it is.
TEST(CrashReport, ShortenHomeReplacesOnlyWholePathStarts) {
  struct Case {
    std::string_view text, home, expected;
  };
  // The home folder may come with a trailing slash. An empty home or "/" must change nothing, or
  // else "/x" would turn into "~/x" or similar.
  const Case cases[] = {
      {"/home/ann/game --data-dir /home/ann/d", "/home/ann", "~/game --data-dir ~/d"},
      {"--data-dir=/home/ann/d", "/home/ann/", "--data-dir=~/d"},
      {"/home/ann", "/home/ann", "~"},
      {"/home/anna/x /home/ann", "/home/ann", "/home/anna/x ~"},  // another user's folder stays
      {"/srv/home/ann/x", "/home/ann", "/srv/home/ann/x"},        // not at the start of a path
      {"/home/ann/x", "", "/home/ann/x"},
      {"/x", "/", "/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenHome(c.text, c.home), c.expected) << c.text << " with " << c.home;
}

TEST(CrashReport, ListsReportsOldestFirstAndKeepsTheNewest) {
  testing::TempFolder dir;
  const auto& folder = dir.Path();
  // The files are created out of date order, so the expected order has to come from sorting. The
  // last three names each miss part of the report pattern.
  for (const char* name : {"crash-20261224-100000-5.txt", "crash-20261201-090000-9.txt", "crash-20261225-000001-1.txt",
                           "notes.txt", "last-notified", "crash-20261220-000000-1.txt.tmp"}) {
    std::ofstream(folder / name) << "x";
  }
  std::vector<std::filesystem::path> reports = ListReports(folder);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports.front().filename(), "crash-20261201-090000-9.txt");
  EXPECT_EQ(reports.back().filename(), "crash-20261225-000001-1.txt");

  // Returns the number of files deleted: three reports with a limit of 2 means that one goes, the
  // oldest.
  EXPECT_EQ(PruneReports(folder, 2), 1);
  reports = ListReports(folder);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports.front().filename(), "crash-20261224-100000-5.txt");
  // What is not a report is never deleted.
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "crash-20261220-000000-1.txt.tmp"));
  EXPECT_EQ(PruneReports(folder, 10), 0);
  EXPECT_TRUE(ListReports(folder / "missing").empty());
}

TEST(CrashReport, InstallNamesAFolderThatCannotBeMade) {
  testing::TempFolder dir;
  // A regular file stands where a parent folder is needed, so creating the folder fails even for
  // root, which a folder without write permission would not ensure.
  std::ofstream(dir.Path() / "file") << "x";
  const std::string problem = Install(dir.Path() / "file" / "crashes", "1.0");
  EXPECT_NE(problem.find("file/crashes"), std::string::npos) << problem;
  // This relies on no earlier test in the same process having installed the handler.
  EXPECT_FALSE(Installed());
}

}  // namespace
}  // namespace ir::platform::crash
