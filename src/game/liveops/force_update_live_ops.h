#pragma once
// The forced-update settings: a master switch and, per device form, the
// minimum version that may still be played and the store address to update
// from. Read through ForceUpdateLiveOpsController::Me.
#include <optional>
#include <string>

#include "game/liveops/live_ops_assets.h"
#include "game/liveops/version.h"

namespace ir::game {

struct ForceUpdateInfo {
  bool isActive = false;
  std::string version;   // two to four dot-separated integers, such as 1.4 or 1.4.2
  std::string storeUrl;  // opened by the update button

  bool IsActive() const { return isActive; }
  std::optional<ir::game::Version> Version() const { return ir::game::Version::Parse(version); }
  const std::string& StoreUrl() const { return storeUrl; }
  nlohmann::json ToJson() const { return {{"isActive", isActive}, {"version", version}, {"storeUrl", storeUrl}}; }
  bool operator==(const ForceUpdateInfo&) const = default;
};

class ForceUpdateLiveOps : public LiveOpsAssets {
public:
  static constexpr const char* kResourceName = "ForceUpdateLiveOps";
  struct Fields {
    bool isActive = false;
    ForceUpdateInfo androidPhone;
    ForceUpdateInfo androidTv;
    ForceUpdateInfo appleIOS;   // not consulted by this build
    ForceUpdateInfo appleTvOS;  // not consulted by this build
    bool operator==(const Fields&) const = default;
  };

  explicit ForceUpdateLiveOps(Services& services) : LiveOpsAssets(services, kResourceName) {}

  bool IsActive() const { return fields.isActive; }
  const ForceUpdateInfo& AndroidPhone() const { return fields.androidPhone; }
  const ForceUpdateInfo& AndroidTv() const { return fields.androidTv; }
  const ForceUpdateInfo& AppleIOS() const { return fields.appleIOS; }
  const ForceUpdateInfo& AppleTvOS() const { return fields.appleTvOS; }

  Fields fields;

protected:
  bool StageOwnFields(const nlohmann::json& object, std::string& error) override;
  void CommitOwnFields() override { fields = staged_; }
  nlohmann::json OwnFieldsJson() const override;

private:
  Fields staged_;
};

}  // namespace ir::game
