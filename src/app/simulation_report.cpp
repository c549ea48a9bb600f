/*
 * Turns a batch of SimulatedRun results into a text table or a JSON object. Both forms draw on the
 * same helpers: CountRuns sorts runs into died, capped and failed, SpreadOf reduces one field to
 * three percentiles, and CountDeaths groups deaths by kind and step. A non-empty error marks a run
 * as failed, which keeps it out of the totals and spreads but still gets it reported with its
 * seed. The functions hold no state and leave the runs unchanged.
 */
#include "app/simulation_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ir::app {
namespace {

// Indexed by castle number, so the order matters: castle 0 is the first name.
constexpr std::array<const char*, 3> kCastleNames{"Spear Fear", "Cannon Kaboom", "Dragon Burp"};
// The attack kinds' names, by attacker number.
constexpr std::array<const char*, 6> kAttackKindNames{"right spearman",  "left spearman",  "chariot volley",
                                                      "right cannoneer", "left cannoneer", "dragon"};

// The number stays in front of the name, and one outside the table still gets a label: 2 gives "2
// chariot volley", 9 gives "9 unknown".
std::string KindLabel(int kind) {
  if (kind >= 0 && static_cast<std::size_t>(kind) < kAttackKindNames.size())
    return fmt::format("{} {}", kind, kAttackKindNames[static_cast<std::size_t>(kind)]);
  return fmt::format("{} unknown", kind);
}

// Castle 1 gives "1 (Cannon Kaboom)"; a number without a name, such as 7, is printed bare.
std::string CastleLabel(int castle) {
  if (castle >= 0 && static_cast<std::size_t>(castle) < kCastleNames.size())
    return fmt::format("{} ({})", castle, kCastleNames[static_cast<std::size_t>(castle)]);
  return std::to_string(castle);
}

struct Spread {
  double p10 = 0, median = 0, p90 = 0;
};

// Takes the field as a callable that returns a number for a run. Failed runs are skipped, as their
// zeros would pull the percentiles down, while runs stopped at the cap count with what they had
// reached. With no played run all three figures are 0.
template <typename Field>
Spread SpreadOf(std::span<const SimulatedRun> runs, Field field) {
  std::vector<double> values;
  for (const SimulatedRun& run : runs)
    if (run.error.empty()) values.push_back(field(run));
  return {Percentile(values, 10), Percentile(values, 50), Percentile(values, 90)};
}

// Deaths counted by attack kind, then by difficulty step.
using DeathCounts = std::map<int, std::map<int, int>>;

// A missing kind or step is created at 0 by the map and then incremented. The maps are ordered, so
// the report lists kinds and steps in ascending order.
DeathCounts CountDeaths(std::span<const SimulatedRun> runs) {
  DeathCounts counts;
  for (const SimulatedRun& run : runs)
    if (run.died) ++counts[run.deathKind][run.deathStep];
  return counts;
}

// The counts keep two sums: died + capped = played, and played + failed = the number of runs.
struct Totals {
  int played = 0, died = 0, capped = 0, failed = 0;
  int64_t dragons = 0;
};

Totals CountRuns(std::span<const SimulatedRun> runs) {
  Totals t;
  for (const SimulatedRun& run : runs) {
    if (!run.error.empty()) {
      ++t.failed;
      continue;
    }
    ++t.played;
    t.dragons += run.dragonsSlain;
    // A run without an error that did not end in death counts as capped, whatever stopped its
    // loop.
    if (run.died)
      ++t.died;
    else
      ++t.capped;
  }
  return t;
}

// Lays out one row per kind and one column per step. Two deaths by kind 0 at step 3 and one by
// kind 5 at step 7 give the columns all, 3 and 7, with the rows "2 2 ." and "1 . 1".
std::string DeathTable(const DeathCounts& counts) {
  // The steps of all kinds are collected first, so every row has the same columns in the same
  // order.
  std::set<int> steps;
  for (const auto& [kind, bySteps] : counts)
    for (const auto& [step, n] : bySteps) steps.insert(step);
  std::string text = fmt::format("{:<20}{:>6}", "killed by / step", "all");
  for (int step : steps) text += fmt::format("{:>5}", step);
  text += "\n";
  for (const auto& [kind, bySteps] : counts) {
    int all = 0;
    for (const auto& [step, n] : bySteps) all += n;
    text += fmt::format("{:<20}{:>6}", KindLabel(kind), all);
    for (int step : steps) {
      // A lookup with find, since the map is const here and operator[] would have to insert; a dot
      // marks a step with no death of this kind.
      auto it = bySteps.find(step);
      text += it == bySteps.end() ? fmt::format("{:>5}", ".") : fmt::format("{:>5}", it->second);
    }
    text += "\n";
  }
  return text;
}

// A braced list whose items are all pairs starting with a string becomes a JSON object, not an
// array.
nlohmann::json SpreadJson(const Spread& s) { return {{"p10", s.p10}, {"median", s.median}, {"p90", s.p90}}; }

}  // namespace

// Takes its own copy of the values, so sorting does not disturb the caller's and SpreadOf can pass
// one list three times.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Nearest rank: the smallest value with at least p % of the values at or below it.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
  // Ranks count from 1 and indexes from 0. A p of 0 gives rank 0, which is held at index 0 so the
  // subtraction cannot wrap.
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

std::string SimulationTable(const SimulationSetup& setup, std::span<const SimulatedRun> runs, double wallSeconds) {
  const Totals t = CountRuns(runs);
  // The last seed is firstSeed + runs - 1, so 5 runs from seed 10 show 10..14; the max makes an
  // empty batch show 10..10 instead of counting backwards.
  std::string text = fmt::format(
      "{} runs on castle {}, bot {} ms with error rate {}, seeds {}..{}, balance sheet {}\n"
      "{} played in {:.2f} s: {} ended at the hero's death, {} still alive after {} game minutes, {} failed\n\n",
      setup.runs, CastleLabel(setup.castle), setup.reactionMs, setup.errorRate, setup.firstSeed,
      setup.firstSeed + static_cast<uint64_t>(std::max(setup.runs, 1) - 1),
      setup.balanceSheet.empty() ? "(shipped)" : setup.balanceSheet, t.played, wallSeconds, t.died, t.capped,
      setup.capMinutes, t.failed);
  text += fmt::format("{:<20}{:>10}{:>10}{:>10}\n", "", "p10", "median", "p90");
  // The number format differs by row, so it is known only at run time; fmt::runtime turns off the
  // compile-time check, and a bad format would throw here.
  const auto row = [&text](const char* label, const Spread& s, const char* format) {
    text += fmt::format("{:<20}", label);
    for (double v : {s.p10, s.median, s.p90}) text += fmt::format(fmt::runtime(format), v);
    text += "\n";
  };
  row("wave reached", SpreadOf(runs, [](const SimulatedRun& r) { return static_cast<double>(r.wave); }), "{:>10.0f}");
  row("score", SpreadOf(runs, [](const SimulatedRun& r) { return static_cast<double>(r.score); }), "{:>10.0f}");
  row("game minutes", SpreadOf(runs, [](const SimulatedRun& r) { return r.minutes; }), "{:>10.2f}");
  row("dragons slain", SpreadOf(runs, [](const SimulatedRun& r) { return static_cast<double>(r.dragonsSlain); }),
      "{:>10.0f}");
  text += fmt::format("dragons slain in all runs: {}\n\n", t.dragons);
  text += "What killed the hero (runs, by attack kind and difficulty step):\n";
  text += t.died == 0 ? std::string("(no deaths)\n") : DeathTable(CountDeaths(runs));
  // Failed runs are listed one by one with their seeds, so that a single one can be played again.
  for (const SimulatedRun& run : runs)
    if (!run.error.empty()) text += fmt::format("run with seed {} failed: {}\n", run.seed, run.error);
  return text;
}

nlohmann::json SimulationJson(const SimulationSetup& setup, std::span<const SimulatedRun> runs, double wallSeconds) {
  const Totals t = CountRuns(runs);
  // Made an array explicitly, so a batch without deaths gives [] and not null.
  nlohmann::json deaths = nlohmann::json::array();
  // The nested counts are flattened to one object per kind and step that occurred; there are no
  // entries with 0 runs.
  for (const auto& [kind, bySteps] : CountDeaths(runs))
    for (const auto& [step, n] : bySteps) deaths.push_back({{"kind", kind}, {"step", step}, {"runs", n}});
  nlohmann::json each = nlohmann::json::array();
  for (const SimulatedRun& r : runs) {
    nlohmann::json one = {{"seed", r.seed},           {"died", r.died},           {"wave", r.wave},
                          {"score", r.score},         {"minutes", r.minutes},     {"dragonsSlain", r.dragonsSlain},
                          {"deathKind", r.deathKind}, {"deathName", r.deathName}, {"deathStep", r.deathStep}};
    // The key is present only for a failed run, so a reader can test for it.
    if (!r.error.empty()) one["error"] = r.error;
    each.push_back(std::move(one));
  }
  // The spreads and totals leave failed runs out, but "each" holds them too, so its length is
  // played + failed.
  return {
      {"runs", setup.runs},
      {"castle", setup.castle},
      {"bot", {{"reactionMs", setup.reactionMs}, {"errorRate", setup.errorRate}}},
      {"firstSeed", setup.firstSeed},
      {"balanceSheet", setup.balanceSheet},
      {"capMinutes", setup.capMinutes},
      {"wallSeconds", wallSeconds},
      {"played", t.played},
      {"died", t.died},
      {"capped", t.capped},
      {"failed", t.failed},
      {"wave", SpreadJson(SpreadOf(runs, [](const SimulatedRun& r) { return static_cast<double>(r.wave); }))},
      {"score", SpreadJson(SpreadOf(runs, [](const SimulatedRun& r) { return static_cast<double>(r.score); }))},
      {"minutes", SpreadJson(SpreadOf(runs, [](const SimulatedRun& r) { return r.minutes; }))},
      {"dragonsSlain",
       SpreadJson(SpreadOf(runs, [](const SimulatedRun& r) { return static_cast<double>(r.dragonsSlain); }))},
      {"dragonsSlainTotal", t.dragons},
      {"deaths", deaths},
      {"each", each},
  };
}

}  // namespace ir::app
