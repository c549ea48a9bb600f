/*
 * Turns ad types, modules and booleans into fixed text for log lines; an enum value outside the
 * enumerators, such as AdTypes cast from 3, yields Unknown.
 */
#include "game/ads/ad_types.h"

namespace ir::game {

const char* AdTypesName(AdTypes type) {
  switch (type) {
    case AdTypes::Interstitial: return "Interstitial";
    case AdTypes::RewardedVideo: return "RewardedVideo";
    case AdTypes::Banner: return "Banner";
  }
  return "Unknown";
}

const char* AdModulesName(AdModules module) {
  switch (module) {
    case AdModules::IronSource: return "IronSource";
    case AdModules::Tappx: return "Tappx";
  }
  return "Unknown";
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace ir::game
