#pragma once
// What the build says about itself: product name, application version and
// the engine's name and version, read from assets/build_info.json (members
// "name", "version", "engineName", "engineVersion").
#include <optional>
#include <string>

#include "game/liveops/version.h"

namespace ir::game {

class BuildInfo {
public:
  const std::string& ClientName() const { return clientName; }
  // The version text parsed; nullopt when it is not a version number.
  std::optional<Version> ClientVersion() const { return Version::Parse(clientVersion); }
  const std::string& ClientVersionText() const { return clientVersion; }
  const std::string& EngineName() const { return engineName; }
  const std::string& EngineVersion() const { return engineVersion; }

  // Fills the four fields from the build itself (run when the asset is
  // prepared for a build, not in the game).
  virtual void GetInfo(std::string productName, std::string version, std::string engine, std::string engineVer);
  virtual ~BuildInfo() = default;

  std::string clientName;
  std::string clientVersion;
  std::string engineName;
  std::string engineVersion;
};

struct BuildInfoResult {
  std::optional<BuildInfo> info;
  std::string error;  // what was wrong and where
};

BuildInfoResult LoadBuildInfo(const std::string& path);
BuildInfoResult ParseBuildInfo(const std::string& text, const std::string& where);

}  // namespace ir::game
