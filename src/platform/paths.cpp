/*
 * Works out the data, state and cache folders from environment values and the user's home. Each
 * lookup tries its XDG variable first, then a folder under the home, and gives an empty path when
 * no home is found. The folders are only named here, not created.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace ir::platform {
namespace {

std::filesystem::path HomeFolder(const EnvLookup& env) {
  if (auto home = env("HOME"); home && !home->empty()) return *home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, leaving result null. pw_dir points into
  // buffer, so it is copied into the returned path before buffer is gone.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
      result->pw_dir[0] != '\0') {
    return result->pw_dir;
  }
  return {};
}

std::filesystem::path XdgFolder(const EnvLookup& env, const char* variable, const char* homeRelative) {
  if (auto value = env(variable); value && !value->empty()) {
    std::filesystem::path p(*value);
    // A relative value falls through to the home: "data" with HOME=/home/player gives
    // /home/player/.local/share/iron-rampart.
    if (p.is_absolute()) return p / kAppFolderName;
  }
  std::filesystem::path home = HomeFolder(env);
  if (home.empty()) return {};
  return home / homeRelative / kAppFolderName;
}

}  // namespace

std::optional<std::string> SystemEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::filesystem::path DefaultDataFolder(const EnvLookup& env) {
  return XdgFolder(env, "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path DefaultStateFolder(const EnvLookup& env) {
  return XdgFolder(env, "XDG_STATE_HOME", ".local/state");
}

std::filesystem::path DefaultCacheFolder(const EnvLookup& env) { return XdgFolder(env, "XDG_CACHE_HOME", ".cache"); }

}  // namespace ir::platform
