#pragma once
// --simulate: a balance simulator. Plays many headless runs of one castle
// with the player bot, each in a game of its own (a memory store, offline, a
// seed of its own), spread over worker threads - the game keeps no state
// outside its Game object, so games on different threads never meet - and
// reports what the runs reached (app/simulation_report.h).
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "app/command_line.h"
#include "app/simulation_report.h"

namespace ir::app {

// One run: a fresh game from boot through the castle map into `setup.castle`,
// played by the bot until the hero's final death (or the time cap).
SimulatedRun SimulateOne(const SimulationSetup& setup, uint64_t seed);

// Runs setup.runs runs with seeds firstSeed, firstSeed + 1, ... on `threads`
// worker threads (at least one); the results are in seed order.
std::vector<SimulatedRun> SimulateRuns(const SimulationSetup& setup, unsigned threads);

// The whole --simulate mode: checks the balance sheet, plays the runs on all
// cores and writes the table (or JSON with --json) to `out`. The exit code.
int RunSimulation(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ir::app
