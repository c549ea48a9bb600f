#pragma once
// What the mission handler needs from the mission screen: whether a found
// item is waiting to be announced, and the announcement itself (which also
// grants the completed mission's energy reward). MissionMenuModel is the
// implementation; tests may pass their own.
namespace ir::game {

class IMissionMenu {
public:
  virtual ~IMissionMenu() = default;
  virtual bool anyItemUnlocked() const = 0;
  virtual void SetUnlockMissionFlag(bool isRankUpgrade) = 0;
};

}  // namespace ir::game
