#pragma once
// Where the game keeps its files on a desktop system, following the XDG base
// directory rules: saved data under $XDG_DATA_HOME (else ~/.local/share),
// logs under $XDG_STATE_HOME (else ~/.local/state), what can be made again
// (the rendered sounds) under $XDG_CACHE_HOME (else ~/.cache), each in
// "iron-rampart".
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ir::platform {

// Reads one environment variable; injectable so tests need not touch the
// process environment.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;

// The real environment (std::getenv); nullopt for an unset variable.
std::optional<std::string> SystemEnv(const char* name);

inline constexpr const char* kAppFolderName = "iron-rampart";

// An XDG variable that is unset, empty or not an absolute path is ignored, as
// the XDG rules require. Without HOME the password database is asked for the
// home folder; an empty path means no folder could be determined.
std::filesystem::path DefaultDataFolder(const EnvLookup& env = SystemEnv);
std::filesystem::path DefaultStateFolder(const EnvLookup& env = SystemEnv);
std::filesystem::path DefaultCacheFolder(const EnvLookup& env = SystemEnv);

}  // namespace ir::platform
