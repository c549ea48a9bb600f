#pragma once
// The mission ladder at work: counts every answered attack and cleared wave
// into the lifetime statistics and into the current mission's counter,
// completes the mission when its target is reached (at most one completion
// per scene load), advances the castle's ladder, raises the rank every third
// mission and hands the reward and the announcement to the mission screen.
// It also repairs out-of-order completion flags at load, builds the mission
// texts, picks the hero's head pictures for the rank and answers the reward
// and revive questions of the other screens. One handler lives in the game
// scene; the flags and the rank-up mark it keeps in MissionHandlerStatics.
//
// Engine-free: the scene builder hands it the head and particle bindings as
// data and callbacks.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/analytics.h"
#include "game/progression/mission_handler_statics.h"
#include "game/progression/mission_ladder.h"
#include "game/progression/mission_menu_link.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"

namespace ir::game {

// The hero's three head pictures, as indices into PlayerHeadSprites' arrays'
// pictures (what the content layer draws).
struct PlayerHead {
  int crown = 0;
  int leftFace = 0;
  int rightFace = 0;
};

// Per-rank pictures of the hero's head (seven entries each, by rank).
struct PlayerHeadSprites {
  std::array<int, MissionLadder::kRankCount> crownSprite{0, 1, 2, 3, 4, 5, 6};
  std::array<int, MissionLadder::kRankCount> leftFaceSprite{0, 1, 2, 3, 4, 5, 6};
  std::array<int, MissionLadder::kRankCount> rightFaceSprite{0, 1, 2, 3, 4, 5, 6};
};

// What the revive offer shows about the current mission.
struct ReviveMissionText {
  std::string missionOneType;
  int32_t differenceInMissionValueOne = 0;
  int32_t differenceInMissionValueTwo = 0;
  std::string missionTwoType;
};

class MissionHandler {
public:
  // Runs the creation steps: loads and repairs the flags (rewriting castle
  // counters, rank and flags), builds the texts and sets the head pictures.
  // `missionMenu` may be null (no announcements, no rewards) and can be
  // attached later through `missionMenuState`.
  MissionHandler(Global& global, const MissionTables& missions, MissionHandlerStatics& statics, Analytics& analytics,
                 IMissionMenu* missionMenu = nullptr, std::vector<PlayerHead> heads = {},
                 PlayerHeadSprites sprites = {});

  MissionHandler(const MissionHandler&) = delete;
  MissionHandler& operator=(const MissionHandler&) = delete;

  // ---- Operations ----
  void CheckMission(int32_t aiNumber);
  void ShowInGameCollectibles();
  int32_t GetCurrentMissionEnergyPoints(bool isCurrentMission) const;
  void InitMissionTextArray();
  void SetPlayerFace();
  void ResetSingleRunVariables();
  ReviveMissionText SetMissionTextForRevive() const;

  // Mission index: the missions completed over the three castles (0..18).
  int MissionIndex() const;
  // The live progress counter of a kind (stored counter or run counter).
  int32_t ProgressOf(MissionKind kind) const;
  // The rank as stored, clamped into 0..6 for indexing pictures and names.
  int ClampedRank() const;

  // ---- Scene-supplied and run fields ----
  std::vector<PlayerHead> playerHead;
  PlayerHeadSprites playerHeadSprites;
  // Plays the found item in battle with the texture of the given mission
  // index (collectibleTexture[index]). Empty: nothing is shown.
  std::function<void(int collectibleTexture)> collectibleParticle;
  IMissionMenu* missionMenuState = nullptr;

  int32_t singleRunSpearMan = 0;
  int32_t singleRunCannonier = 0;
  int32_t singleRunDragon = 0;
  int32_t singleRunAll = 0;
  int32_t dodgeCounter = 0;  // nothing counts it
  int32_t waveSurviveCounter = 0;
  std::string status = "Nothing";
  bool isInGameCollecticleShown = false;
  int32_t numberOfDragonKilledInSingleRun = 0;
  int32_t numberOfWaveSurvivedInSingleRun = 0;
  bool checkMissionForCompletion = true;
  std::array<std::array<std::string, 2>, MissionLadder::kMissionCount> missionText{};
  bool isSingleRunMission = false;
  // The texture the last ShowInGameCollectibles played (-1: none yet).
  int inGameCollectibleTexture = -1;

  // ---- Stored values: getter and set_ setter per key ----
  int32_t SpearFearCurrentMisssion() const { return Get("SpearFearCurrentMisssion"); }
  void set_SpearFearCurrentMisssion(int32_t v) { Set("SpearFearCurrentMisssion", v); }
  int32_t CannonKaboomCurrentMisssion() const { return Get("CannonKaboomCurrentMisssion"); }
  void set_CannonKaboomCurrentMisssion(int32_t v) { Set("CannonKaboomCurrentMisssion", v); }
  int32_t DragonBurpCurrentMisssion() const { return Get("DragonBurpCurrentMisssion"); }
  void set_DragonBurpCurrentMisssion(int32_t v) { Set("DragonBurpCurrentMisssion", v); }
  int32_t CastleCurrentMission(int castle) const;
  void set_CastleCurrentMission(int castle, int32_t v);

  int32_t PlayerRank() const { return Get("PlayerRank"); }
  void set_PlayerRank(int32_t v) { Set("PlayerRank", v); }
  bool IsHelmetUpgrade() const { return Get("IsHelmetUpgrade") == 1; }
  void set_IsHelmetUpgrade(bool v) { Set("IsHelmetUpgrade", v ? 1 : 0); }

  int32_t TotalAll() const { return Get("TotalAll"); }
  void set_TotalAll(int32_t v) { Set("TotalAll", v); }
  int32_t DodgeCounterTotal() const { return Get("DodgeCounterTotal"); }
  void set_DodgeCounterTotal(int32_t v) { Set("DodgeCounterTotal", v); }
  int32_t TotalCannonier() const { return Get("TotalCannonier"); }
  void set_TotalCannonier(int32_t v) { Set("TotalCannonier", v); }
  int32_t TotalSpearMan() const { return Get("TotalSpearMan"); }
  void set_TotalSpearMan(int32_t v) { Set("TotalSpearMan", v); }
  int32_t TotalDragon() const { return Get("TotalDragon"); }
  void set_TotalDragon(int32_t v) { Set("TotalDragon", v); }
  int32_t MissionValue() const { return Get("MissionValue"); }
  void set_MissionValue(int32_t v) { Set("MissionValue", v); }

  int32_t TotalKillsAllCastel() const { return Get("TotalKillsAllCastel"); }
  void set_TotalKillsAllCastel(int32_t v) { Set("TotalKillsAllCastel", v); }
  int32_t TotalSpearFearCastleKills() const { return Get("TotalSpearFearCastleKills"); }
  void set_TotalSpearFearCastleKills(int32_t v) { Set("TotalSpearFearCastleKills", v); }
  int32_t TotalCannonKaboomCastelKills() const { return Get("TotalCannonKaboomCastelKills"); }
  void set_TotalCannonKaboomCastelKills(int32_t v) { Set("TotalCannonKaboomCastelKills", v); }
  int32_t TotalDragonBurpCastelKills() const { return Get("TotalDragonBurpCastelKills"); }
  void set_TotalDragonBurpCastelKills(int32_t v) { Set("TotalDragonBurpCastelKills", v); }
  int32_t TotalSpearMenKillsAllCastel() const { return Get("TotalSpearMenKillsAllCastel"); }
  void set_TotalSpearMenKillsAllCastel(int32_t v) { Set("TotalSpearMenKillsAllCastel", v); }
  int32_t TotalCannoneerKillsAllCastel() const { return Get("TotalCannoneerKillsAllCastel"); }
  void set_TotalCannoneerKillsAllCastel(int32_t v) { Set("TotalCannoneerKillsAllCastel", v); }
  int32_t TotalDragonKillsAllCastel() const { return Get("TotalDragonKillsAllCastel"); }
  void set_TotalDragonKillsAllCastel(int32_t v) { Set("TotalDragonKillsAllCastel", v); }
  int32_t HighestDragonKillsInSingleRun() const { return Get("HighestDragonKillsInSingleRun"); }
  void set_HighestDragonKillsInSingleRun(int32_t v) { Set("HighestDragonKillsInSingleRun", v); }
  int32_t TotalArrowDodgeAllCastel() const { return Get("TotalArrowDodgeAllCastel"); }
  void set_TotalArrowDodgeAllCastel(int32_t v) { Set("TotalArrowDodgeAllCastel", v); }
  int32_t TotalGameplayTimeAllCastel() const { return Get("TotalGameplayTimeAllCastel"); }
  void set_TotalGameplayTimeAllCastel(int32_t v) { Set("TotalGameplayTimeAllCastel", v); }
  int32_t HighestWaveReachedAllCastel() const { return Get("HighestWaveReachedAllCastel"); }
  void set_HighestWaveReachedAllCastel(int32_t v) { Set("HighestWaveReachedAllCastel", v); }
  int32_t TotalRevive() const { return Get("TotalRevive"); }
  void set_TotalRevive(int32_t v) { Set("TotalRevive", v); }
  int32_t PlayerCurrentRank() const { return Get("PlayerCurrentRank"); }
  void set_PlayerCurrentRank(int32_t v) { Set("PlayerCurrentRank", v); }
  int32_t TotalDeathAllCastel() const { return Get("TotalDeathAllCastel"); }
  void set_TotalDeathAllCastel(int32_t v) { Set("TotalDeathAllCastel", v); }

  // The key of a completion flag: "spearFearMissionCompleted3".
  static std::string MissionCompletedKey(int castle, int slot);

  // ---- Internal steps, public for the tests ----
  void SetStatistics(int32_t aiNumber);
  void LoadMissionCompleted();
  void CheckMissionAfterRollbackUpdate();
  void SaveMissionCompleted();

private:
  void CastleMission(int castle, int loCurrentMission, int32_t aiNumber);
  void RunCheck(MissionKind kind, int castle, int32_t loValue, bool isPlayerRankUpgradable, int32_t aiNumber);
  void Complete(MissionKind kind, int castle, int32_t counter, int32_t loValue, bool isPlayerRankUpgradable);
  void SetPlayerRank();
  void SendMissionCompletedEvent();
  int32_t& RunCounter(MissionKind kind);
  std::string_view StoredKey(MissionKind kind) const;
  void AddTo(std::string_view key, int32_t amount) { Set(key, Get(key) + amount); }

  int32_t Get(std::string_view key) const { return global_.prefs().GetInt(key, 0); }
  void Set(std::string_view key, int32_t v) { global_.prefs().SetInt(key, v); }

  Global& global_;
  const MissionTables& missions_;
  MissionHandlerStatics& statics_;
  Analytics& analytics_;
};

}  // namespace ir::game
