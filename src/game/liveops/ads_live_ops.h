/*
 * Both assets follow one pattern: a Fields struct whose initializers are the built-in defaults, a
 * public live copy that the accessors read, and a private staged copy. StageOwnFields validates
 * JSON into the staged copy and CommitOwnFields puts it in force, so a commit belongs after a
 * stage that returned true. Callers who need only the switches or the module choice can depend on
 * the two abstract interfaces.
 */
#pragma once
// The ad settings that remote configuration can change: the kill switches
// and counters (AdsLiveOps) and which ad network serves on which device form
// (AdsModuleSettingLiveOps), with the enumerations and records they store.
// The ad manager reads them through AdLiveOpsController::Me and
// AdsModuleSettingLiveOpsController::Me.
#include <string>
#include <vector>

#include "game/liveops/live_ops_assets.h"

namespace ir::game {

// Integer values are part of the remote JSON format.
enum class AdModules { IronSource = 0, Tappx = 1 };
// StageOwnFields passes the number of these options as its limit, and OwnFieldsJson writes their
// numeric values.
enum class AdSystemOptions { FromBuild = 0, SameForAllPlatform = 1, BasedOnPlatform = 2 };
// Stored data holds these numbers, so reordering them would change what existing entries mean: a 3
// must stay AndroidTv. Add new values at the end and raise the limit in ReadModule.
enum class GamePlatformOrFactor {
  Any = 0,
  iOS = 1,
  AndroidPhone = 2,
  AndroidTv = 3,
  FireTv = 4,
  TizenTv = 5,
  WebOSTv = 6,
  iOSTv = 7
};

// Each placement starts switched on. A new flag also needs a line in ReadInterstitial and one in
// AdsLiveOps::OwnFieldsJson, or it won't be loaded or written.
struct InterstitialAdsPlacement {
  bool backButtonAfterLosingLevel = true;
  bool levelComplete = true;
  bool retryOnPauseMenu = true;
  bool retry = true;
  bool closingSettingsUI = true;
  bool tapToContinue = true;
  bool homeOnPauseMenu = true;
  bool reviveMenuClose = true;
  bool operator==(const InterstitialAdsPlacement&) const = default;
};

// Kept in step by hand with ReadRewarded and AdsLiveOps::OwnFieldsJson, as the interstitial flags
// are with theirs.
struct RewardedVideoAdsPlacement {
  bool continuePlaying = true;
  bool newLocationUnlock = true;
  bool operator==(const RewardedVideoAdsPlacement&) const = default;
};

struct AdModuleIds {
  std::string ironSource;
  std::string tappx;
  bool operator==(const AdModuleIds&) const = default;
};

// A default-built record means Any, IronSource and empty ids; commonForAllPlatforms holds exactly
// that until a commit replaces it.
struct ModuleForPlatform {
  GamePlatformOrFactor platformOrFactor = GamePlatformOrFactor::Any;
  AdModules ModuleToUse = AdModules::IronSource;
  AdModuleIds AdIds;
  bool operator==(const ModuleForPlatform&) const = default;
};

class IAdKillSwitch {
public:
  virtual ~IAdKillSwitch() = default;
  virtual bool ShowAds() const = 0;
  virtual bool ShowBannerAds() const = 0;
  virtual bool ShowInterstitialAds() const = 0;
  virtual bool RemoveRewardAdsWithIAP() const = 0;
};

class IAdModuleIds {
public:
  virtual ~IAdModuleIds() = default;
  virtual AdSystemOptions AdSystemUse() const = 0;
  // Takes no platform because it returns the common entry; the choice by platform is made in
  // GetPlatformSpecificInfo.
  virtual const ModuleForPlatform& GetModuleForPlatform() const = 0;
  virtual const std::vector<ModuleForPlatform>& PlatformsSpecificDetail() const = 0;
  virtual ModuleForPlatform GetPlatformSpecificInfo(GamePlatformOrFactor factor) const = 0;
};

class AdsLiveOps : public LiveOpsAssets, public IAdKillSwitch {
public:
  // DataController builds the file name from this text: with an empty ResourcePath the asset is
  // read from liveops/AdsLiveOps.json.
  static constexpr const char* kResourceName = "AdsLiveOps";
  // The initializers are the settings in force until the first commit.
  struct Fields {
    bool showAds = true;
    bool showBannerAds = true;
    bool showInterstitialAds = true;
    bool removeRewardAdsWithIap = true;
    // StageOwnFields reads both counters with the bounds 0 and 1000.
    int32_t castleUnlockCounter = 3;
    int32_t reviveAdWatchCounter = 1;
    InterstitialAdsPlacement showInterstitialAdsInPlacements;
    RewardedVideoAdsPlacement showRewardedVideoAdsInPlacement;
    bool operator==(const Fields&) const = default;
  };

  explicit AdsLiveOps(Services& services) : LiveOpsAssets(services, kResourceName) {}

  bool ShowAds() const override { return fields.showAds; }
  bool ShowBannerAds() const override { return fields.showBannerAds; }
  bool ShowInterstitialAds() const override { return fields.showInterstitialAds; }
  bool RemoveRewardAdsWithIAP() const override { return fields.removeRewardAdsWithIap; }
  int32_t CastleUnlockCounter() const { return fields.castleUnlockCounter; }
  int32_t ReviveAdWatchCounter() const { return fields.reviveAdWatchCounter; }
  // The reference points into the live fields, so a later commit changes what its holder sees.
  // Copy the record if a steady snapshot is needed.
  const InterstitialAdsPlacement& ShowInterstitialAdsInPlacements() const {
    return fields.showInterstitialAdsInPlacements;
  }
  const RewardedVideoAdsPlacement& ShowRewardedVideoAdsInPlacement() const {
    return fields.showRewardedVideoAdsInPlacement;
  }

  Fields fields;

protected:
  bool StageOwnFields(const nlohmann::json& object, std::string& error) override;
  // staged_ keeps its content after the copy. A commit with no successful stage before it would
  // therefore bring back the last staged set, or the defaults if nothing was ever staged.
  void CommitOwnFields() override { fields = staged_; }
  nlohmann::json OwnFieldsJson() const override;

private:
  Fields staged_;
};

class AdsModuleSettingLiveOps : public LiveOpsAssets, public IAdModuleIds {
public:
  static constexpr const char* kResourceName = "AdsModuleSettingLiveOps";
  struct Fields {
    AdSystemOptions adSystemUse = AdSystemOptions::SameForAllPlatform;
    ModuleForPlatform commonForAllPlatforms;
    // Order matters: the first of two entries for one platform wins, and the front entry is the
    // fallback for platforms not listed.
    std::vector<ModuleForPlatform> platformSpecificDetail;
    bool operator==(const Fields&) const = default;
  };

  explicit AdsModuleSettingLiveOps(Services& services) : LiveOpsAssets(services, kResourceName) {}

  AdSystemOptions AdSystemUse() const override { return fields.adSystemUse; }
  const ModuleForPlatform& GetModuleForPlatform() const override { return fields.commonForAllPlatforms; }
  // A commit assigns over this vector, so don't hold iterators or element references across one.
  const std::vector<ModuleForPlatform>& PlatformsSpecificDetail() const override {
    return fields.platformSpecificDetail;
  }
  // The first entry for `factor`; with none, the common entry when the list
  // is empty, else the list's first entry.
  ModuleForPlatform GetPlatformSpecificInfo(GamePlatformOrFactor factor) const override;

  Fields fields;

protected:
  bool StageOwnFields(const nlohmann::json& object, std::string& error) override;
  // Replaces the mode, the common entry and the list together, so accessors called afterwards see
  // one consistent set.
  void CommitOwnFields() override { fields = staged_; }
  nlohmann::json OwnFieldsJson() const override;

private:
  Fields staged_;
};

}  // namespace ir::game
