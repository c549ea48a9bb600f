#pragma once
// One mission of the ladder: its target, its energy reward and the texts the
// mission screen shows. The balance sheet creates each record with only the
// target and the reward.
#include <cstdint>
#include <string>

namespace ir::game {

struct MissionData {
  std::string collectibles;
  int32_t values = 0;
  int32_t cheatValues = 0;
  int32_t energyPoint = 0;
  std::string requiredRank;
  std::string unlockRank;

  MissionData() = default;
  MissionData(std::string collectibles_, int32_t values_, int32_t cheatValues_, int32_t energyPoint_,
              std::string requiredRank_, std::string unlockRank_)
      : collectibles(std::move(collectibles_)),
        values(values_),
        cheatValues(cheatValues_),
        energyPoint(energyPoint_),
        requiredRank(std::move(requiredRank_)),
        unlockRank(std::move(unlockRank_)) {}
  MissionData(int32_t values_, int32_t energyPoint_) : values(values_), energyPoint(energyPoint_) {}

  bool operator==(const MissionData&) const = default;
};

}  // namespace ir::game
