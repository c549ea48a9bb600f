#pragma once
// The three controllers of the LiveOps data assets. Each has one lazily
// created, thread-safe instance in the game's Services; Me returns the asset
// it loaded (empty when its built-in file could not be loaded). Reading Me
// never fetches: it returns what the asset holds now.
#include <memory>

#include "game/foundation/singleton.h"
#include "game/liveops/ads_live_ops.h"
#include "game/liveops/data_controller.h"
#include "game/liveops/force_update_live_ops.h"

namespace ir::game {

class AdLiveOpsController : public Singleton<AdLiveOpsController>, public DataController<AdsLiveOps> {
public:
  explicit AdLiveOpsController(Services& services) : DataController(services) {}
  static std::shared_ptr<AdsLiveOps> Me(Services& services) { return Singleton::Me(services).Data; }
};

class AdsModuleSettingLiveOpsController : public Singleton<AdsModuleSettingLiveOpsController>,
                                          public DataController<AdsModuleSettingLiveOps> {
public:
  explicit AdsModuleSettingLiveOpsController(Services& services) : DataController(services) {}
  static std::shared_ptr<AdsModuleSettingLiveOps> Me(Services& services) { return Singleton::Me(services).Data; }
};

class ForceUpdateLiveOpsController : public Singleton<ForceUpdateLiveOpsController>,
                                     public DataController<ForceUpdateLiveOps> {
public:
  explicit ForceUpdateLiveOpsController(Services& services) : DataController(services) {}
  static std::shared_ptr<ForceUpdateLiveOps> Me(Services& services) { return Singleton::Me(services).Data; }
};

}  // namespace ir::game
