/*
 * Mission progress read from the mission handler is turned into what the screen draws, while
 * energy is granted in the preferences and analytics events are sent. SetUnlockMissionFlag pays
 * the reward, fills the announcement and raises the flag that anyItemUnlocked reports.
 * ShowRunStartPopup decides separately whether a run opens with its mission text. The handler
 * pointer is assigned after construction, and until then the methods that need it return early
 * with an empty or false result.
 */
#include "game/progression/mission_menu_model.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace ir::game {

namespace {
std::string Upper(std::string s) {
  // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
}  // namespace

MissionMenuModel::MissionMenuModel(Global& global, const BalanceTables& tables, Analytics& analytics,
                                   std::array<std::string, kRankRecords> names)
    : rankNames(std::move(names)), global_(global), tables_(tables), analytics_(analytics) {}

int32_t MissionMenuModel::EnergyPoints() const {
  // Read from the preferences on each call, so there is no cached copy to keep in step.
  return global_.prefs().GetInt("EnergyPoints", tables_.EnergySystem.defaultEPValue);
}

void MissionMenuModel::SetUnlockMissionFlag(bool isRankUpgrade) {
  if (missionHandler == nullptr) return;
  const int32_t reward = missionHandler->GetCurrentMissionEnergyPoints(false);
  // The reward is paid on both paths and even when energy is disabled; that setting only decides
  // whether the popup shows it.
  global_.prefs().SetInt("EnergyPoints", EnergyPoints() + reward);

  ParamSlots& p = analytics_.params;
  const int rank = missionHandler->PlayerRank();
  if (isRankUpgrade) {
    announcement.collectibleHudText = "RANK UP";
    // Names are stored from rank 1, so rank 3 reads record 2 and shows picture 3. The clamp keeps
    // rank 0 on the first record and a rank above 6 on the last. The rank is the one the handler
    // reports now, so it must already be raised when this is called.
    const int record = std::clamp(rank - 1, 0, kRankRecords - 1);
    announcement.collectibleText = Upper(rankNames[static_cast<std::size_t>(record)]);
    announcement.collectibleTextEnabled = true;
    announcement.imageIsRank = true;
    announcement.imageIndex = record + 1;
    // The energy text may still hold an earlier announcement's amount, so it is hidden here.
    announcement.collectiblePopupEPShown = false;
    analytics_.flurry.SendEvent(EventName::Progression_Rank_Unlocked, p.param5.TopScore(), p.param6.UnlockedTill(),
                                p.param7.LocationNumber(), p.param8.RankID());
  } else {
    announcement.collectibleHudText = "NEW ITEM FOUND";
    announcement.collectibleText = "REWARD";
    announcement.collectiblePopupEP = "+" + std::to_string(reward);
    announcement.imageIsRank = false;
    // The found item belongs to the mission before the current index: with the index at 5, picture
    // 4 is shown. Index 0 stays at 0.
    announcement.imageIndex = std::max(missionHandler->MissionIndex() - 1, 0);
    analytics_.flurry.SendEvent(EventName::Progression_Newitem_Found, p.param5.TopScore(), p.param6.UnlockedTill(),
                                p.param7.LocationNumber(), p.param8.RankID(), p.param9.ItemID());
    const bool energy = global_.isEnergyEnabled();
    announcement.collectiblePopupEPShown = energy;
    announcement.collectibleTextEnabled = energy;
  }
  anyItemUnlocked_ = true;
}

bool MissionMenuModel::CheckForMissionAvailable(int loLevelID) const {
  if (missionHandler == nullptr) return false;
  const int castle = loLevelID == -1 ? global_.levelId : loLevelID;
  const int m = missionHandler->MissionIndex();
  // Each castle owns six consecutive indexes, so index 11 still belongs to castle 1. At 18 the
  // ladder is finished and no castle matches.
  switch (castle) {
    case 0: return m < 6;
    case 1: return m >= 6 && m < 12;
    case 2: return m >= 12 && m < 18;
    default: return false;
  }
}

bool MissionMenuModel::ShowRunStartPopup(int& pauseMissionIndex) {
  if (missionHandler == nullptr) return false;
  // A mission of another castle stops the popup only while no mission is recorded; an index
  // already in pauseMissionIndex lets the call go on.
  if (!CheckForMissionAvailable(-1) && pauseMissionIndex == -1) return false;
  const int m = missionHandler->MissionIndex();
  if (m < MissionLadder::kMissionCount) {
    // The handler's mode and texts are refreshed before the castle and rank checks, so they change
    // even when the popup is then refused.
    missionHandler->isSingleRunMission = MissionLadder::Entry(m).tag == "SINGLE RUN";
    missionHandler->InitMissionTextArray();
  }
  const int castle = global_.levelId;
  if (castle < 0 || castle >= MissionLadder::kCastles) return false;
  // The rank caps are 2, 4 and 6 for castles 0, 1 and 2. A player at or above the castle's cap
  // gets no popup, and currentRun and pauseMissionIndex keep their values.
  const int cap = 2 * (castle + 1);
  if (missionHandler->PlayerRank() >= cap) return false;
  currentRun = true;
  pauseMissionIndex = m;
  ParamSlots& p = analytics_.params;
  analytics_.flurry.SendEvent(EventName::Progression_Mission_Start, p.param5.TopScore(), p.param6.UnlockedTill(),
                              p.param7.LocationNumber(), p.param8.MissionID());
  return true;
}

std::optional<std::string> MissionMenuModel::PlayerRankText(int castle, int rank) {
  if (castle < 0 || castle >= MissionLadder::kCastles) return std::nullopt;
  const int n = 2 * castle + 3;  // 3, 5, 7
  // Castle 1 at rank 2 gives "3/5"; at rank 6 the count is held at "5/5".
  const int shown = std::min(rank + 1, n);
  return std::to_string(shown) + "/" + std::to_string(n);
}

std::string MissionMenuModel::FormatPlayTime(int32_t totalSeconds) {
  const int32_t s = std::max(totalSeconds, 0);
  // Hours wrap after a day: 90061 seconds is 25 h 1 min 1 s and shows as "01:01:01". Negative
  // totals show as zero.
  return fmt::format("{0:02}:{1:02}:{2:02}", (s / 3600) % 24, (s / 60) % 60, s % 60);
}

std::string MissionMenuModel::PlayerCurrentRankName(int rank) const {
  if (rank <= 0) return "INITIATE";
  // Rank 1 reads record 0, and ranks above 6 share the last name.
  return Upper(rankNames[static_cast<std::size_t>(std::min(rank, kRankRecords) - 1)]);
}

PlayerStatisticsTexts MissionMenuModel::SetPlayerStatistics() const {
  PlayerStatisticsTexts t;
  if (missionHandler == nullptr) return t;
  const MissionHandler& h = *missionHandler;
  auto s = [](int32_t v) { return std::to_string(v); };
  t.totalKillsAllCastel = s(h.TotalKillsAllCastel());
  t.totalSpearFearCastleKills = s(h.TotalSpearFearCastleKills());
  t.totalCannonKaboomCastelKills = s(h.TotalCannonKaboomCastelKills());
  t.totalDragonBurpCastelKills = s(h.TotalDragonBurpCastelKills());
  t.totalSpearMenKillsAllCastel = s(h.TotalSpearMenKillsAllCastel());
  t.totalCannoneerKillsAllCastel = s(h.TotalCannoneerKillsAllCastel());
  t.totalDragonKillsAllCastel = s(h.TotalDragonKillsAllCastel());
  t.totalGameplayTimeAllCastel = FormatPlayTime(h.TotalGameplayTimeAllCastel());
  t.totalRevive = s(h.TotalRevive());
  // The death count comes from the global state, unlike the other figures, which the handler
  // supplies.
  t.totalDeathAllCastel = s(global_.deathCounter());
  t.totalArrowDodgeAllCastel = s(h.TotalArrowDodgeAllCastel());
  t.highestDragonKillsInSingleRun = s(h.HighestDragonKillsInSingleRun());
  t.highestWaveReachedAllCastel = s(h.HighestWaveReachedAllCastel());
  t.playerCurrentRank = PlayerCurrentRankName(h.PlayerRank());
  return t;
}

}  // namespace ir::game
