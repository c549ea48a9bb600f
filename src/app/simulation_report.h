#pragma once
// The results of a --simulate batch and how they are told: what each run
// reached (read from the game's own trace events), the summary a designer
// reads (percentiles of waves, score and play time, the hero's deaths by
// attack kind and difficulty step, dragons slain) and the same as JSON for
// tools.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ir::app {

// One headless run, from the castle's start to the hero's final death.
struct SimulatedRun {
  uint64_t seed = 0;
  bool died = false;      // false: stopped at the time cap (or failed, see error)
  int wave = 0;           // the wave being played at the death (from 1)
  int64_t score = 0;      // the score at the death
  int deathKind = -1;     // the attack kind that killed the hero (0..5), -1 none
  std::string deathName;  // the game's name of that death ("Right_Spear", ...)
  int deathStep = -1;     // the difficulty step of the last attack before the death
  int dragonsSlain = 0;
  double minutes = 0;  // game minutes from the castle's start to the death
  std::string error;   // empty when the run played
  bool operator==(const SimulatedRun&) const = default;
};

// Nearest-rank percentile (`p` from 0 to 100) of `values`; 0 when empty.
double Percentile(std::vector<double> values, double p);

// What the batch was asked to do, for the report's heading.
struct SimulationSetup {
  int runs = 0;
  int castle = 0;
  int reactionMs = 250;
  double errorRate = 0;
  uint64_t firstSeed = 1;
  std::string balanceSheet;         // empty: the shipped one
  double capMinutes = 60;           // a run still alive after this many game minutes is stopped
  std::filesystem::path assetsDir;  // the game's data files
};

// The table for people.
std::string SimulationTable(const SimulationSetup& setup, std::span<const SimulatedRun> runs, double wallSeconds);
// The same figures, and every run, for tools.
nlohmann::json SimulationJson(const SimulationSetup& setup, std::span<const SimulatedRun> runs, double wallSeconds);

}  // namespace ir::app
