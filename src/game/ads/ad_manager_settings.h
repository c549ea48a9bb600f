#pragma once
// The ad manager's and the network modules' editor-set values, shipped in
// assets/ad_settings.json: the module settings used with FromBuild (and
// before any asset is read) and the banner's position. The JSON form:
//   { "moduleInfos": { "platformOrFactor": 0, "ModuleToUse": 0,
//                      "AdIds": { "ironSource": "...", "tappx": "..." } },
//     "bannerPosition": 1 }
// Members left out keep their defaults; a member of the wrong type is an
// error naming the file and the member.
#include <optional>
#include <string>
#include <string_view>

#include "game/ads/ad_types.h"

namespace ir::game {

struct AdManagerSettings {
  ModuleForPlatform moduleInfos;
  BannerPositions bannerPosition = BannerPositions::Bottom;
};

struct AdManagerSettingsResult {
  std::optional<AdManagerSettings> settings;
  std::string error;
};

AdManagerSettingsResult ParseAdManagerSettings(std::string_view text, std::string_view where);
AdManagerSettingsResult LoadAdManagerSettings(const std::string& path);

}  // namespace ir::game
