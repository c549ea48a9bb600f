#pragma once
// What the analytics getters read: the game state, the balance tables, the
// wave director's process-wide values, the device, the clocks and a few
// values whose owning classes are built later (they fill the fields of
// AnalyticsLiveValues until then).
#include <cstdint>
#include <functional>
#include <string>

#include "game/state/ai_handler_statics.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"
#include "platform/device_info.h"

namespace ir::game {

// Values owned by classes of later subsystems; each is filled by its owner.
struct AnalyticsLiveValues {
  int32_t inGameWaveCounter = 1;       // AIHandler: the run's wave counter
  int32_t numberOfFriendsInvited = 0;  // FacebookManger
  std::string acquisitionSource;       // AndroidNative: the install referrer's source
  std::string medium;                  // AndroidNative: the install referrer's medium
};

struct AnalyticsContext {
  Global& global;
  const BalanceTables& tables;
  const AIHandlerStatics& aiHandler;
  const AnalyticsLiveValues& live;
  const platform::DeviceInfo& device;
  // Seconds of game time and of real time since start-up.
  std::function<double()> gameTimeSinceStartup;
  std::function<double()> realTimeSinceStartup;
};

}  // namespace ir::game
