/*
 * Checks the logger, its rotating file sink, compact JSON output and the default folders. A Logger
 * passes each line to the sinks added to it, filtered by each sink's minimum level; CaptureSink
 * keeps the lines in memory, where RotatingFileSink stamps them and writes them to disk. The sink
 * tests read the files back to see what was really written, and the folder tests replace the
 * environment with a map, so the machine's own variables play no part.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "platform/json_util.h"
#include "platform/paths.h"
#include "platform/rotating_file_sink.h"
#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

using testing::ReadFile;

TEST(Logger, RoutesLinesByEachSinksMinimumLevel) {
  Logger log;
  auto all = std::make_shared<CaptureSink>();
  auto errors = std::make_shared<CaptureSink>();
  log.AddSink(all);
  // The minimum is inclusive: a Warning line reaches this sink and an Info line does not.
  log.AddSink(errors, LogLevel::Warning);
  log.Debug("RAM: one");
  log.Info("two");
  log.Warning("three");
  log.Error("FSM ERROR: four");
  EXPECT_EQ(all->Lines(), (std::vector<std::string>{"RAM: one", "two", "three", "FSM ERROR: four"}));
  EXPECT_EQ(errors->Lines(), (std::vector<std::string>{"three", "FSM ERROR: four"}));
  EXPECT_TRUE(all->Contains("ERROR: fo"));
  EXPECT_FALSE(errors->Contains("two"));

  log.RemoveSink(all);
  log.Error("five");
  // A removed sink gets no more lines but keeps those it has: four, without "five".
  EXPECT_EQ(all->Lines().size(), 4u);
  all->Clear();
  EXPECT_TRUE(all->Lines().empty());
  EXPECT_EQ(LogLevelName(LogLevel::Warning), "Warning");
}

TEST(Logger, KeepsWholeLinesFromManyThreads) {
  Logger log;
  auto sink = std::make_shared<CaptureSink>();
  log.AddSink(sink);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 200; ++i) log.Info(fmt::format("thread {} line {}", t, i));
    });
  }
  for (auto& th : threads) th.join();
  const auto lines = sink->Lines();
  // Four threads with 200 lines each; a lost or split line would change the count.
  EXPECT_EQ(lines.size(), 800u);
  EXPECT_TRUE(sink->Contains("thread 3 line 199"));
}

TEST(RotatingFileSink, RotatesAtTheLimitAndKeepsThreeOldFiles) {
  testing::TempFolder tmp;
  const auto folder = tmp.Path() / "state" / "iron-rampart";
  // A limit of 1000 bytes for each file, and three old files beside the current one.
  auto sink = std::make_shared<RotatingFileSink>(folder, "game.log", 1000, 3);
  ASSERT_TRUE(sink->IsOpen()) << sink->Error();
  Logger log;
  log.AddSink(sink);
  const std::string filler(60, 'x');
  // A line takes about 101 bytes with its stamp, level and newline, so a file holds nine or ten. A
  // hundred lines come to about 10000 bytes, far more than four files can keep, so the oldest must
  // be dropped.
  for (int i = 0; i < 100; ++i) log.Info(fmt::format("line {} {}", i, filler));

  const auto main = folder / "game.log";
  for (const char* name : {"game.log", "game.log.1", "game.log.2", "game.log.3"}) {
    ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
    // The limit holds for the finished files as well, so a rotation has to come before the line
    // that would go over it.
    EXPECT_LE(std::filesystem::file_size(folder / name), 1000u) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "game.log.4"));
  const std::string newest = ReadFile(main);
  EXPECT_NE(newest.find(fmt::format("[Info] line 99 {}\n", filler)), std::string::npos);
  // The newest old file ends just before the first line of the current one.
  const std::string previous = ReadFile(folder / "game.log.1");
  const auto firstLine = newest.substr(0, newest.find('\n'));
  const int firstIndex = std::stoi(firstLine.substr(firstLine.find("line ") + 5));
  EXPECT_NE(previous.find(fmt::format("line {} ", firstIndex - 1)), std::string::npos);
}

TEST(RotatingFileSink, AppendsToAnExistingFileAndStampsLines) {
  testing::TempFolder tmp;
  {
    // The inner scope destroys the first sink, so the second one opens a file that already has
    // content.
    RotatingFileSink sink(tmp.Path(), "a.log");
    sink.Write(LogLevel::Error, "first");
  }
  RotatingFileSink sink(tmp.Path(), "a.log");
  sink.Write(LogLevel::Debug, "second");
  const std::string text = ReadFile(tmp.Path() / "a.log");
  EXPECT_NE(text.find("Z [Error] first\n"), std::string::npos);
  EXPECT_NE(text.find("Z [Debug] second\n"), std::string::npos);
  EXPECT_LT(text.find("first"), text.find("second"));
  // "2026-01-02T03:04:05.678Z" at the start of a line.
  ASSERT_GE(text.size(), 24u);
  // Fixed positions in the stamp: the dash after the year, the T between date and time, and the
  // closing Z. The length check above keeps these reads inside the text.
  EXPECT_EQ(text[4], '-');
  EXPECT_EQ(text[10], 'T');
  EXPECT_EQ(text[23], 'Z');
}

TEST(RotatingFileSink, ReportsAFolderItCannotCreate) {
  testing::TempFolder tmp;
  // A regular file stands where a parent folder is needed, so creating the folder fails whatever
  // rights the user has.
  std::ofstream(tmp.Path() / "file") << "x";
  RotatingFileSink sink(tmp.Path() / "file" / "sub");
  EXPECT_FALSE(sink.IsOpen());
  EXPECT_NE(sink.Error().find("file/sub"), std::string::npos) << sink.Error();
  sink.Write(LogLevel::Info, "dropped");  // must not crash
}

TEST(CompactJson, WritesOneLineInMemberOrder) {
  nlohmann::ordered_json j;
  j["b"] = 1;
  j["a"] = {10, 20};
  j["text"] = "x\ny";
  // In the raw string, \n is a backslash and an n: the newline in the value is escaped, which
  // keeps the output on one line.
  EXPECT_EQ(CompactJson(j), R"({"b":1,"a":[10,20],"text":"x\ny"})");
  EXPECT_EQ(CompactJson(nlohmann::json::array({1, 2, 3})), "[1,2,3]");
  // Invalid UTF-8 does not throw.
  EXPECT_EQ(CompactJson(nlohmann::json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST(Paths, FollowXdgRulesWithHomeFallback) {
  using Vars = std::map<std::string, std::string>;
  // Makes an environment lookup from a map. The map is captured by value, so the returned function
  // stays valid after a temporary map is gone.
  auto lookup = [](const Vars& env) {
    return [env](const char* name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
  };
  Vars xdg{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}, {"XDG_CACHE_HOME", "/c"}};
  EXPECT_EQ(DefaultDataFolder(lookup(xdg)), "/d/iron-rampart");
  EXPECT_EQ(DefaultStateFolder(lookup(xdg)), "/s/iron-rampart");
  EXPECT_EQ(DefaultCacheFolder(lookup(xdg)), "/c/iron-rampart");
  // Three ways to end up at the fallback: an empty value, a relative path, and a variable that is
  // not set at all.
  Vars home{{"HOME", "/home/p"}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", "relative/path"}};
  EXPECT_EQ(DefaultDataFolder(lookup(home)), "/home/p/.local/share/iron-rampart");
  EXPECT_EQ(DefaultStateFolder(lookup(home)), "/home/p/.local/state/iron-rampart");
  EXPECT_EQ(DefaultCacheFolder(lookup(home)), "/home/p/.cache/iron-rampart");
  // Without HOME the account's home folder is used.
  const auto fromAccount = DefaultDataFolder(lookup(Vars{}));
  // Empty is allowed too, for an account whose home folder cannot be found.
  EXPECT_TRUE(fromAccount.empty() || fromAccount.filename() == "iron-rampart");
}

}  // namespace
}  // namespace ir::platform
