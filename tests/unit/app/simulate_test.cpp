/*
 * Checks simulated batches at three levels: the percentile and report functions on hand-made runs,
 * real games played through SimulateOne and SimulateRuns, and the command path through RunApp. The
 * report tests need no game, so their expected figures can be worked out by hand from the runs
 * they build. The game tests share one small setup whose high error rate makes the hero die soon,
 * and they compare whole run records, not summaries. The last test covers failure before play,
 * where the exit code and the two output streams are all there is to look at.
 */
#include "app/simulate.h"

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/simulation_report.h"
#include "unit/platform/temp_folder.h"

namespace ir::app {
namespace {

// The rank is p percent of the count, rounded up and at least 1, in the sorted values: for 11
// values p90 gives 9.9, so the 10th. The result is thus a value that occurred, never one between
// two. No values give 0.
TEST(SimulationReport, PercentilesTakeTheNearestRank) {
  struct Case {
    std::vector<double> values;
    double p, expected;
  };
  const std::vector<Case> cases = {
      {{}, 50, 0},
      {{7}, 10, 7},
      {{7}, 90, 7},
      {{3, 1, 2}, 50, 2},     // unsorted input
      {{1, 2, 3, 4}, 50, 2},  // the lower middle of an even count
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 1},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 90, 10},
      {{5, 9}, 0, 5},
      {{5, 9}, 100, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(Percentile(c.values, c.p), c.expected) << c.p << " of " << c.values.size();
}

// deathName is the same whatever the kind, so the table's "right spearman" and "dragon" labels
// must follow from the kind number.
SimulatedRun Death(uint64_t seed, int wave, int64_t score, int kind, int step, int dragons = 0) {
  SimulatedRun r;
  r.seed = seed;
  r.died = true;
  r.wave = wave;
  r.score = score;
  r.deathKind = kind;
  r.deathName = "Right_Spear";
  r.deathStep = step;
  r.dragonsSlain = dragons;
  r.minutes = wave * 0.5;
  return r;
}

TEST(SimulationReport, TableAndJsonCountDeathsByKindAndStep) {
  SimulationSetup setup;
  setup.runs = 5;
  setup.castle = 2;
  setup.firstSeed = 10;
  std::vector<SimulatedRun> runs = {Death(10, 3, 40, 0, 2), Death(11, 5, 90, 0, 4, 1), Death(12, 4, 60, 5, 3, 2),
                                    Death(13, 5, 95, 0, 4)};
  // This run gets no death fields: it must count as capped and stay out of the deaths by kind and
  // step, yet still weigh in the percentiles.
  SimulatedRun capped;
  capped.seed = 14;
  capped.wave = 30;
  capped.score = 900;
  capped.minutes = 60;
  runs.push_back(capped);

  const std::string table = SimulationTable(setup, runs, 1.25);
  EXPECT_NE(table.find("castle 2 (Dragon Burp)"), std::string::npos) << table;
  EXPECT_NE(table.find("seeds 10..14"), std::string::npos) << table;
  EXPECT_NE(table.find("4 ended at the hero's death, 1 still alive after 60 game minutes"), std::string::npos) << table;
  // Kind 0 died twice at step 4, once at step 2, never at step 3.
  EXPECT_NE(table.find("0 right spearman         3    1    .    2"), std::string::npos) << table;
  EXPECT_NE(table.find("5 dragon                 1    .    1    ."), std::string::npos) << table;
  EXPECT_NE(table.find("dragons slain in all runs: 3"), std::string::npos) << table;

  const nlohmann::json json = SimulationJson(setup, runs, 1.25);
  // Sorted, the waves are 3, 4, 5, 5, 30: the median is the 3rd and p90 the 5th (4.5 rounded up),
  // which is the capped run's.
  EXPECT_EQ(json["wave"]["median"], 5);
  EXPECT_EQ(json["wave"]["p90"], 30);
  EXPECT_EQ(json["score"]["p10"], 40);
  EXPECT_EQ(json["capped"], 1);
  // Deaths are grouped by kind, then step, and pairs that never occurred are left out; the counts
  // add up to the 4 runs that died.
  EXPECT_EQ(json["deaths"], nlohmann::json::parse(R"([{"kind":0,"step":2,"runs":1},{"kind":0,"step":4,"runs":2},
                                                       {"kind":5,"step":3,"runs":1}])"));
  EXPECT_EQ(json["each"].size(), 5U);
  EXPECT_EQ(json["each"][4]["seed"], 14);
}

SimulationSetup SmallBatch(int castle) {
  SimulationSetup setup;
  setup.runs = 2;
  setup.castle = castle;
  setup.reactionMs = 250;
  setup.errorRate = 0.3;  // short runs
  setup.firstSeed = 7;
  setup.assetsDir = std::filesystem::path(IR_SOURCE_DIR) / "assets";
  return setup;
}

// Each game keeps all of its state in its own objects: two runs played at
// the same time on two threads end exactly as the same seeds played one
// after another.
TEST(Simulate, RunsOnTwoThreadsEndAsTheSameSeedsPlayedInTurn) {
  const SimulationSetup setup = SmallBatch(0);
  // These seeds must be firstSeed and the one after it, as SimulateRuns plays them below.
  const std::vector<SimulatedRun> inTurn = {SimulateOne(setup, 7), SimulateOne(setup, 8)};
  for (const SimulatedRun& run : inTurn) {
    EXPECT_TRUE(run.error.empty()) << run.error;
    EXPECT_TRUE(run.died);
    EXPECT_GE(run.wave, 1);
    EXPECT_GE(run.deathKind, 0);
    EXPECT_FALSE(run.deathName.empty());
    EXPECT_GT(run.minutes, 0);
  }
  const std::vector<SimulatedRun> together = SimulateRuns(setup, 2);
  // Comparing the vectors whole also demands seed order, whichever thread finishes first.
  EXPECT_EQ(together, inTurn);
}

// A castle that is locked in a new game is opened for the runs and played.
TEST(Simulate, PlaysALockedCastle) {
  SimulationSetup setup = SmallBatch(2);
  setup.runs = 1;
  const SimulatedRun run = SimulateOne(setup, 3);
  EXPECT_TRUE(run.error.empty()) << run.error;
  EXPECT_TRUE(run.died);
  EXPECT_GE(run.deathStep, 0);
}

TEST(Simulate, ABalanceSheetThatDoesNotLoadStopsBeforeAnyRun) {
  platform::testing::TempFolder folder;
  const std::filesystem::path sheet = folder.Path() / "sheet.json";
  { std::ofstream(sheet) << "{ not json"; }
  AppOptions options;
  options.simulateRuns = 3;
  options.balanceSheetFile = sheet.string();
  std::ostringstream out, err;
  EXPECT_EQ(RunApp(options, out, err), kExitStartupFailed);
  EXPECT_NE(err.str().find("--simulate: the balance sheet cannot be used"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("sheet.json"), std::string::npos) << err.str();
  // Nothing may reach the normal output, so a failed start cannot be taken for a report.
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace ir::app
