/*
 * Moves the two ad assets between JSON and their structs, and picks a module entry for a platform.
 * Loading works on a copy of the live fields: StageOwnFields overlays the JSON on it and stores it
 * in staged_ only when every read succeeded, so bad input leaves both staged_ and fields as they
 * were. OwnFieldsJson goes the other way and writes from fields, so staged values don't show in it
 * until CommitOwnFields has run. Member names must agree between the two directions.
 */
#include "game/liveops/ads_live_ops.h"

#include "game/liveops/json_fields.h"

namespace ir::game {

using namespace json_fields;

namespace {

// The && chain stops at the first failing member, so no later reader can touch the error text. On
// false, r may be half filled; that does no harm because the caller works on a copy it then drops.
bool ReadInterstitial(const Json& o, std::string_view p, InterstitialAdsPlacement& r, std::string& e) {
  return ReadBool(o, p, "backButtonAfterLosingLevel", r.backButtonAfterLosingLevel, e) &&
         ReadBool(o, p, "levelComplete", r.levelComplete, e) &&
         ReadBool(o, p, "retryOnPauseMenu", r.retryOnPauseMenu, e) && ReadBool(o, p, "retry", r.retry, e) &&
         ReadBool(o, p, "closingSettingsUI", r.closingSettingsUI, e) &&
         ReadBool(o, p, "tapToContinue", r.tapToContinue, e) &&
         ReadBool(o, p, "homeOnPauseMenu", r.homeOnPauseMenu, e) &&
         ReadBool(o, p, "reviveMenuClose", r.reviveMenuClose, e);
}

bool ReadRewarded(const Json& o, std::string_view p, RewardedVideoAdsPlacement& r, std::string& e) {
  return ReadBool(o, p, "continuePlaying", r.continuePlaying, e) &&
         ReadBool(o, p, "newLocationUnlock", r.newLocationUnlock, e);
}

bool ReadAdIds(const Json& o, std::string_view p, AdModuleIds& r, std::string& e) {
  return ReadText(o, p, "ironSource", r.ironSource, e) && ReadText(o, p, "tappx", r.tappx, e);
}

// Serves both the single common record and each element of the platform list. The limits 8 and 2
// equal the number of enumerators (values 0 to 7 and 0 to 1), so a new enumerator needs its limit
// raised here too.
bool ReadModule(const Json& o, std::string_view p, ModuleForPlatform& r, std::string& e) {
  return ReadEnum(o, p, "platformOrFactor", r.platformOrFactor, 8, e) &&
         ReadEnum(o, p, "ModuleToUse", r.ModuleToUse, 2, e) && ReadRecord(o, p, "AdIds", r.AdIds, e, ReadAdIds);
}

// Writes the shape that ReadModule reads, with enumerations as numbers: an AndroidTv entry using
// Tappx gives platformOrFactor 3 and ModuleToUse 1. AdIds is written even when both texts are
// empty.
Json ModuleJson(const ModuleForPlatform& m) {
  return {{"platformOrFactor", static_cast<int>(m.platformOrFactor)},
          {"ModuleToUse", static_cast<int>(m.ModuleToUse)},
          {"AdIds", {{"ironSource", m.AdIds.ironSource}, {"tappx", m.AdIds.tappx}}}};
}

}  // namespace

bool AdsLiveOps::StageOwnFields(const nlohmann::json& o, std::string& e) {
  // Starting from the live values means a member that a reader leaves untouched keeps its present
  // setting.
  Fields f = fields;
  const bool ok =
      ReadBool(o, "", "showAds", f.showAds, e) && ReadBool(o, "", "showBannerAds", f.showBannerAds, e) &&
      ReadBool(o, "", "showInterstitialAds", f.showInterstitialAds, e) &&
      ReadBool(o, "", "removeRewardAdsWithIap", f.removeRewardAdsWithIap, e) &&
      ReadInt<int32_t>(o, "", "castleUnlockCounter", f.castleUnlockCounter, e, 0, 1000) &&
      ReadInt<int32_t>(o, "", "reviveAdWatchCounter", f.reviveAdWatchCounter, e, 0, 1000) &&
      ReadRecord(o, "", "showInterstitialAdsInPlacements", f.showInterstitialAdsInPlacements, e, ReadInterstitial) &&
      ReadRecord(o, "", "showRewardedVideoAdsInPlacement", f.showRewardedVideoAdsInPlacement, e, ReadRewarded);
  // f is stored whole or not at all, so a failure in the last record also discards the switches
  // and counters read before it.
  if (ok) staged_ = f;
  return ok;
}

nlohmann::json AdsLiveOps::OwnFieldsJson() const {
  const auto& i = fields.showInterstitialAdsInPlacements;
  const auto& r = fields.showRewardedVideoAdsInPlacement;
  return {{"showAds", fields.showAds},
          {"showBannerAds", fields.showBannerAds},
          {"showInterstitialAds", fields.showInterstitialAds},
          {"removeRewardAdsWithIap", fields.removeRewardAdsWithIap},
          {"castleUnlockCounter", fields.castleUnlockCounter},
          {"reviveAdWatchCounter", fields.reviveAdWatchCounter},
          {"showInterstitialAdsInPlacements",
           {{"backButtonAfterLosingLevel", i.backButtonAfterLosingLevel},
            {"levelComplete", i.levelComplete},
            {"retryOnPauseMenu", i.retryOnPauseMenu},
            {"retry", i.retry},
            {"closingSettingsUI", i.closingSettingsUI},
            {"tapToContinue", i.tapToContinue},
            {"homeOnPauseMenu", i.homeOnPauseMenu},
            {"reviveMenuClose", i.reviveMenuClose}}},
          {"showRewardedVideoAdsInPlacement",
           {{"continuePlaying", r.continuePlaying}, {"newLocationUnlock", r.newLocationUnlock}}}};
}

// Matching is by equality, so an Any entry is no wildcard. With the list [AndroidTv, Any], asking
// for FireTv finds no match and yields the AndroidTv entry, because it is first. The result is a
// copy and stays valid after a later commit.
ModuleForPlatform AdsModuleSettingLiveOps::GetPlatformSpecificInfo(GamePlatformOrFactor factor) const {
  for (const auto& entry : fields.platformSpecificDetail) {
    if (entry.platformOrFactor == factor) return entry;
  }
  // This test has to come before front(), which is undefined on an empty vector.
  if (fields.platformSpecificDetail.empty()) return fields.commonForAllPlatforms;
  return fields.platformSpecificDetail.front();
}

bool AdsModuleSettingLiveOps::StageOwnFields(const nlohmann::json& o, std::string& e) {
  Fields f = fields;
  // The limit 3 equals the number of AdSystemOptions enumerators and has to grow with them.
  const bool ok = ReadEnum(o, "", "adSystemUse", f.adSystemUse, 3, e) &&
                  ReadRecord(o, "", "commonForAllPlatforms", f.commonForAllPlatforms, e, ReadModule) &&
                  ReadRecordArray(o, "", "platformSpecificDetail", f.platformSpecificDetail, e, ReadModule);
  if (ok) staged_ = f;
  return ok;
}

nlohmann::json AdsModuleSettingLiveOps::OwnFieldsJson() const {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  Json details = Json::array();
  for (const auto& m : fields.platformSpecificDetail) details.push_back(ModuleJson(m));
  return {{"adSystemUse", static_cast<int>(fields.adSystemUse)},
          {"commonForAllPlatforms", ModuleJson(fields.commonForAllPlatforms)},
          {"platformSpecificDetail", details}};
}

}  // namespace ir::game
