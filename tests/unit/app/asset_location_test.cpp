/*
 * Checks the search for the game's data folder against real directory trees built in a temporary
 * folder. FindAssetsFolder gets an executable path, an installed location relative to it and a
 * source-tree path, and the tests vary which of those folders exist and which hold the marker
 * file. The last test checks RunningExecutable against the test binary itself.
 */
#include "app/asset_location.h"

#include <fstream>

#include <gtest/gtest.h>

#include "unit/platform/temp_folder.h"

namespace ir::app {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

// An empty JSON object is enough, because the tests compare folder paths and do not look at the
// sheet's contents.
void MakeAssets(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "balance_sheet.json") << "{}";
}

// An installed tree (prefix/bin/game, prefix/share/iron-rampart/assets) and
// a source tree's assets/, each present or not.
TEST(AssetLocation, InstalledDataFirstThenSourceTreeElseBothNamed) {
  struct Case {
    bool installed, source;
    const char* expect;  // "installed", "source" or "" (none)
  };
  const Case cases[] = {
      {true, true, "installed"}, {true, false, "installed"}, {false, true, "source"}, {false, false, ""}};
  for (const Case& c : cases) {
    TempFolder tmp;
    const fs::path exe = tmp.Path() / "prefix" / "bin" / "iron-rampart";
    const fs::path installed = tmp.Path() / "prefix" / "share" / "iron-rampart" / "assets";
    const fs::path source = tmp.Path() / "src" / "assets";
    // Only bin/ is created, not the executable in it, so the lookup has to work from the path
    // alone.
    fs::create_directories(exe.parent_path());
    if (c.installed) MakeAssets(installed);
    if (c.source) MakeAssets(source);
    const AssetLookup found = FindAssetsFolder(exe, "../share/iron-rampart/assets", source);
    const std::string expect = c.expect;
    SCOPED_TRACE(expect.empty() ? "none" : expect);
    if (expect == "installed") {
      // Path equality compares elements, not the files behind them, so the result must come back
      // without a "bin/.." step in it.
      EXPECT_EQ(found.folder, installed);
    } else if (expect == "source") {
      EXPECT_EQ(found.folder, source);
    } else {
      EXPECT_TRUE(found.folder.empty());
      EXPECT_NE(found.tried.find(installed.string()), std::string::npos) << found.tried;
      EXPECT_NE(found.tried.find(source.string()), std::string::npos) << found.tried;
    }
  }
}

// A folder without the balance sheet (an empty or half-removed install)
// does not count.
TEST(AssetLocation, FolderWithoutBalanceSheetIsPassedOver) {
  TempFolder tmp;
  const fs::path exe = tmp.Path() / "bin" / "iron-rampart";
  fs::create_directories(tmp.Path() / "share" / "iron-rampart" / "assets");
  const fs::path source = tmp.Path() / "src" / "assets";
  MakeAssets(source);
  EXPECT_EQ(FindAssetsFolder(exe, "../share/iron-rampart/assets", source).folder, source);
  // An empty executable path gives the relative location no base, yet the source tree must still
  // be found.
  EXPECT_EQ(FindAssetsFolder({}, "../share/iron-rampart/assets", source).folder, source);
}

TEST(AssetLocation, RunningExecutableIsThisTest) {
  const fs::path self = RunningExecutable();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::is_regular_file(self));
  // Tied to the name of the test binary, so renaming that target means changing this line.
  EXPECT_EQ(self.filename(), "ir_test_app");
}

}  // namespace
}  // namespace ir::app
