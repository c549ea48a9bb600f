#pragma once
// The app: turns the parsed command line into a run - the modes that exit at
// once (--help, --version, --check-balance), the checks before anything is
// written (display, data folder, script, output files), the game object with
// its scenes and trace hooks, and the headless or window loop.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/command_line.h"

namespace ir::game {
class Game;
}  // namespace ir::game

namespace ir::app {

// Called once the game exists and its scenes are registered, before the first
// scene loads; tests register their own scenes or listeners here. A setup
// that loads a scene (LoadSceneNow) starts the run in it; otherwise the
// loading scene starts it (the main scene when there is no loading scene).
using GameSetup = std::function<void(game::Game&)>;

// Runs the whole process; returns the exit code. `out` gets --help,
// --version and --check-balance output; `err` gets errors and script failures.
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err, const GameSetup& setup = {});

// --fresh-data: empties `folder` of the game's own files (the store with its
// companions and moved-aside copies, the device id, window.json, the log
// folder). Refuses, deleting nothing, when the folder holds anything else;
// a missing folder is fine. Returns an error text, empty on success.
// With `keepServiceAccounts` (--reinstall) the online stand-ins' account
// files (games_service.json, sandbox_store.json) stay.
std::string EmptyDataFolder(const std::filesystem::path& folder, bool keepServiceAccounts = false);

}  // namespace ir::app
