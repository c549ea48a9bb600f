#pragma once
// Where the game's data files (assets/: build settings, balance sheet,
// input actions, service data) are found. An installed game has them beside
// its own executable, at <prefix>/bin/../share/iron-rampart/assets; a game
// run from its build folder uses the source tree it was built from.
#include <filesystem>
#include <optional>
#include <string>

namespace ir::app {

struct AssetLookup {
  // The folder found; empty when none holds the data.
  std::filesystem::path folder;
  // What was looked at, in order, for the error message.
  std::string tried;
};

// The first of `<executable's folder>/<relativeToExecutable>` and
// `sourceAssets` that holds balance_sheet.json. The installed place comes
// first, so an installed copy keeps its own data while its source tree
// still exists. `executable` empty: only the source tree is tried.
AssetLookup FindAssetsFolder(const std::filesystem::path& executable, const std::filesystem::path& relativeToExecutable,
                             const std::filesystem::path& sourceAssets);

// The running program's own file (through /proc/self/exe); empty when the
// system does not tell.
std::filesystem::path RunningExecutable();

}  // namespace ir::app
