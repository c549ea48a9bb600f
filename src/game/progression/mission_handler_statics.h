#pragma once
// The mission handler's values that outlive a scene: the completion flags of
// the eighteen ladder slots (re-read from the store whenever a handler is
// created) and the rank-up mark the results screen consumes. The game object
// owns one; a fresh one holds the start values.
#include <array>

namespace ir::game {

struct MissionHandlerStatics {
  std::array<bool, 6> spearFearMissionCompleted{};
  std::array<bool, 6> cannonKaboomMissionCompleted{};
  std::array<bool, 6> dragonBurpMissionCompleted{};
  bool isRankUpgrade = false;

  std::array<bool, 6>& Completed(int castle) {
    return castle == 0   ? spearFearMissionCompleted
           : castle == 1 ? cannonKaboomMissionCompleted
                         : dragonBurpMissionCompleted;
  }
};

}  // namespace ir::game
