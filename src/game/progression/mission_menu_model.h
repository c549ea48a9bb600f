#pragma once
// The engine-free half of the mission screen: the pending found-item
// announcement (`anyItemUnlocked`), the reward grant and the contents of the
// item and rank announcements, the run-start popup rules and the texts of
// the rank-progress and statistics panels. The screen object (content/)
// draws what this model decides; the mission handler talks to it through
// IMissionMenu.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/analytics/analytics.h"
#include "game/progression/mission_handler.h"
#include "game/progression/mission_menu_link.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"

namespace ir::game {

// The statistics panel's texts, by field name.
struct PlayerStatisticsTexts {
  std::string totalKillsAllCastel, totalSpearFearCastleKills, totalCannonKaboomCastelKills, totalDragonBurpCastelKills,
      totalSpearMenKillsAllCastel, totalCannoneerKillsAllCastel, totalDragonKillsAllCastel, totalGameplayTimeAllCastel,
      totalRevive, totalDeathAllCastel, totalArrowDodgeAllCastel, highestDragonKillsInSingleRun,
      highestWaveReachedAllCastel, playerCurrentRank;
};

// What the announcement popup shows.
struct MissionAnnouncement {
  std::string collectibleHudText;
  std::string collectibleText;
  bool collectibleTextEnabled = true;
  std::string collectiblePopupEP;
  bool collectiblePopupEPShown = false;
  // The picture: a rank's `rankSprite` (rank 1..6) or a mission's found item (0..17).
  bool imageIsRank = false;
  int imageIndex = -1;
};

class MissionMenuModel : public IMissionMenu {
public:
  static constexpr int kRankRecords = 6;  // ranks 1..6

  MissionMenuModel(Global& global, const BalanceTables& tables, Analytics& analytics,
                   std::array<std::string, kRankRecords> rankNames);

  // The handler this screen announces for (set once the scene has built both).
  MissionHandler* missionHandler = nullptr;

  bool anyItemUnlocked() const override { return anyItemUnlocked_; }
  void set_anyItemUnlocked(bool v) { anyItemUnlocked_ = v; }
  void SetUnlockMissionFlag(bool isRankUpgrade) override;

  // Whether castle `loLevelID` (-1: the current castle) holds the current mission.
  bool CheckForMissionAvailable(int loLevelID) const;
  // The run-start popup (battle screen): whether it shows; records the run's
  // mission in `pauseMissionIndex` and reports the mission start when it does.
  bool ShowRunStartPopup(int& pauseMissionIndex);

  // "3/3", "1/5", ...; nothing for a castle outside 0..2.
  static std::optional<std::string> PlayerRankText(int castle, int rank);
  // The statistics panel's play time: hours (0-23), minutes, seconds.
  static std::string FormatPlayTime(int32_t totalSeconds);
  // The rank's display name: "INITIATE" at rank 0, else the upper-cased name of record rank - 1.
  std::string PlayerCurrentRankName(int rank) const;
  PlayerStatisticsTexts SetPlayerStatistics() const;

  // The energy points as stored ("EnergyPoints", default of the energy rules).
  int32_t EnergyPoints() const;

  std::array<std::string, kRankRecords> rankNames;
  MissionAnnouncement announcement;
  bool currentRun = false;

private:
  bool anyItemUnlocked_ = false;
  Global& global_;
  const BalanceTables& tables_;
  Analytics& analytics_;
};

}  // namespace ir::game
