/*
 * Runs a ladder of three castles with six missions each. Each reported event enters through
 * CheckMission, which updates the statistics, finds the open slot of the current level and passes
 * it through CastleMission to RunCheck; at the target, Complete seals the slot and moves the
 * castle on. Counters, rank and statistics live in the preference store, single-run progress in
 * member fields, and completion flags in the shared statics with an encrypted copy in the store.
 * The flags are the source of truth: at construction the castle counters are rebuilt from them.
 */
#include "game/progression/mission_handler.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/preference_store.h"

namespace ir::game {

namespace {
// Indexed by castle. The spellings, like those of the kill keys below, are the stored keys and
// match the header's getters; changing one letter would make saved progress read as 0.
constexpr std::array<std::string_view, MissionLadder::kCastles> kCounterKeys{
    "SpearFearCurrentMisssion", "CannonKaboomCurrentMisssion", "DragonBurpCurrentMisssion"};
constexpr std::array<std::string_view, MissionLadder::kCastles> kFlagKeys{
    "spearFearMissionCompleted", "cannonKaboomMissionCompleted", "dragonBurpMissionCompleted"};
constexpr std::array<std::string_view, MissionLadder::kCastles> kCastleKillKeys{
    "TotalSpearFearCastleKills", "TotalCannonKaboomCastelKills", "TotalDragonBurpCastelKills"};
constexpr int kFull = MissionLadder::kMissionsPerCastle;
}  // namespace

MissionHandler::MissionHandler(Global& global, const MissionTables& missions, MissionHandlerStatics& statics,
                               Analytics& analytics, IMissionMenu* missionMenu, std::vector<PlayerHead> heads,
                               PlayerHeadSprites sprites)
    : playerHead(std::move(heads)),
      playerHeadSprites(sprites),
      missionMenuState(missionMenu),
      global_(global),
      missions_(missions),
      statics_(statics),
      analytics_(analytics) {
  checkMissionForCompletion = true;
  LoadMissionCompleted();
  {
    // The repair writes each castle's counter, the rank and every sealed
    // flag: one transaction, so they land together (and a fresh game pays
    // one commit for its thirty-odd first values, not one each).
    platform::PreferenceBatch batch(global_.prefs());
    CheckMissionAfterRollbackUpdate();
  }
  // Texts show progress and faces show the rank, so both wait until the repair has settled the
  // stored values.
  InitMissionTextArray();
  SetPlayerFace();
}

// An unknown castle throws here through at(), unlike the counter accessors below, which read 0 or
// ignore the write.
std::string MissionHandler::MissionCompletedKey(int castle, int slot) {
  return std::string(kFlagKeys.at(static_cast<std::size_t>(castle))) + std::to_string(slot);
}

int32_t MissionHandler::CastleCurrentMission(int castle) const {
  if (castle < 0 || castle >= MissionLadder::kCastles) return 0;
  return Get(kCounterKeys[static_cast<std::size_t>(castle)]);
}

void MissionHandler::set_CastleCurrentMission(int castle, int32_t v) {
  if (castle < 0 || castle >= MissionLadder::kCastles) return;
  Set(kCounterKeys[static_cast<std::size_t>(castle)], v);
}

// While the castles are finished in order, this is also the ladder index of the next mission:
// counters 6, 2 and 0 give 8, which is castle 1, slot 2 (1 * 6 + 2).
int MissionHandler::MissionIndex() const {
  return SpearFearCurrentMisssion() + CannonKaboomCurrentMisssion() + DragonBurpCurrentMisssion();
}

int MissionHandler::ClampedRank() const { return std::clamp(PlayerRank(), 0, MissionLadder::kRankCount - 1); }

// ---- Load, repair, save ----

void MissionHandler::LoadMissionCompleted() {
  const AESEncryption& aes = global_.aesEncryption();
  for (int castle = 0; castle < MissionLadder::kCastles; ++castle) {
    auto& flags = statics_.Completed(castle);
    for (int slot = 0; slot < kFull; ++slot) {
      const std::string sealed = global_.prefs().GetString(MissionCompletedKey(castle, slot), "");
      // An empty value means not completed and never reaches decryption.
      flags[static_cast<std::size_t>(slot)] = !sealed.empty() && aes.DecryptBool(sealed);
    }
  }
}

// Only the number of set flags matters, not their positions. Flags 1,0,1,0,0,0 give counter 2 and
// are rewritten as 1,1,0,0,0,0, so the counter always points at the first open slot. The stored
// counter is overwritten without being consulted.
void MissionHandler::CheckMissionAfterRollbackUpdate() {
  for (int castle = 0; castle < MissionLadder::kCastles; ++castle) {
    auto& flags = statics_.Completed(castle);
    const auto counter = static_cast<int32_t>(std::count(flags.begin(), flags.end(), true));
    set_CastleCurrentMission(castle, counter);
    // Castle k raises the rank to 2k + 1 at three missions and 2k + 2 at six;
    // below three the stored rank is left as it is.
    if (counter >= 3) set_PlayerRank(castle * 2 + 1);
    // Six also passes the test above, so a full castle 1 writes rank 3 and then 4. Castles run in
    // ascending order, so the furthest one with three missions has the last word.
    if (counter >= 6) set_PlayerRank(castle * 2 + 2);
    for (int slot = 0; slot < kFull; ++slot) flags[static_cast<std::size_t>(slot)] = slot < counter;
  }
  SaveMissionCompleted();
}

void MissionHandler::SaveMissionCompleted() {
  const AESEncryption& aes = global_.aesEncryption();
  for (int castle = 0; castle < MissionLadder::kCastles; ++castle) {
    const auto& flags = statics_.Completed(castle);
    for (int slot = 0; slot < kFull; ++slot)
      global_.prefs().SetString(MissionCompletedKey(castle, slot),
                                aes.EncryptBool(flags[static_cast<std::size_t>(slot)]));
  }
}

// ---- Counting ----

void MissionHandler::SetStatistics(int32_t aiNumber) {
  // NotAvailable reports a cleared wave, so it adds no kill. Type 2 is worth two, here and in the
  // castle's total.
  if (aiNumber != NotAvailable) AddTo("TotalKillsAllCastel", aiNumber == 2 ? 2 : 1);

  const int castle = global_.levelId;
  // A level outside the three castles still feeds the overall totals; only the per-castle total is
  // skipped.
  const bool knownCastle = castle >= 0 && castle < MissionLadder::kCastles;
  if (aiNumber == 2) {
    if (knownCastle) AddTo(kCastleKillKeys[static_cast<std::size_t>(castle)], 2);
    AddTo("TotalArrowDodgeAllCastel", 2);
    // Going on would add a third kill to the castle's total for the same event.
    return;
  }
  if (aiNumber != NotAvailable && knownCastle) AddTo(kCastleKillKeys[static_cast<std::size_t>(castle)], 1);

  if (aiNumber == 0 || aiNumber == 1) {
    AddTo("TotalSpearMenKillsAllCastel", 1);
  } else if (aiNumber == 3 || aiNumber == 4) {
    AddTo("TotalCannoneerKillsAllCastel", 1);
  } else if (aiNumber == 5) {
    AddTo("TotalDragonKillsAllCastel", 1);
    // The record is written only when beaten: with 4 stored, the fifth dragon writes 5.
    // ResetSingleRunVariables leaves this count and the wave count below alone.
    ++numberOfDragonKilledInSingleRun;
    if (numberOfDragonKilledInSingleRun > HighestDragonKillsInSingleRun())
      set_HighestDragonKillsInSingleRun(numberOfDragonKilledInSingleRun);
  } else if (aiNumber == NotAvailable) {
    ++numberOfWaveSurvivedInSingleRun;
    if (numberOfWaveSurvivedInSingleRun > HighestWaveReachedAllCastel())
      set_HighestWaveReachedAllCastel(numberOfWaveSurvivedInSingleRun);
  }
}

// Statistics come before the completion guard, so kills and waves are still counted after a
// mission has been completed and further mission checks are off.
void MissionHandler::CheckMission(int32_t aiNumber) {
  SetStatistics(aiNumber);
  if (!checkMissionForCompletion) return;

  const int32_t c0 = SpearFearCurrentMisssion();
  const int32_t c1 = CannonKaboomCurrentMisssion();
  const int32_t c2 = DragonBurpCurrentMisssion();
  switch (global_.levelId) {
    case 0:
      if (c0 >= 0 && c0 < kFull) CastleMission(0, c0, aiNumber);
      break;
    case 1:
      // A castle's missions open only when the earlier castles are full. With counters 5 and 0,
      // playing castle 1 adds statistics but no mission progress; with 6 and 2 it works on slot 2.
      if (c0 == kFull && c1 >= 0 && c1 < kFull) CastleMission(1, c1, aiNumber);
      break;
    case 2:
      if (c0 == kFull && c1 == kFull && c2 >= 0 && c2 < kFull) CastleMission(2, c2, aiNumber);
      break;
    default: break;
  }
}

// SpearFearMission / CannonKaboomMission / DragonBurpMission: the slot's check
// with its target and rank-up mark.
void MissionHandler::CastleMission(int castle, int loCurrentMission, int32_t aiNumber) {
  const int index = castle * kFull + loCurrentMission;
  const MissionLadderEntry& entry = MissionLadder::Entry(index);
  // The ladder entry fixes the kind and the rank mark, while the target comes from the balance
  // table, so the two must list missions in the same order.
  const int32_t loValue = MissionLadder::Mission(missions_, index).values;
  RunCheck(entry.kind, castle, loValue, entry.raisesRank, aiNumber);
}

// Callers test IsStored first; a run kind would get an empty key. TotalDodge is the one kind whose
// key differs from its name.
std::string_view MissionHandler::StoredKey(MissionKind kind) const {
  switch (kind) {
    case MissionKind::TotalAll: return "TotalAll";
    case MissionKind::TotalDodge: return "DodgeCounterTotal";
    case MissionKind::TotalCannonier: return "TotalCannonier";
    case MissionKind::TotalSpearMan: return "TotalSpearMan";
    case MissionKind::TotalDragon: return "TotalDragon";
    default: return {};
  }
}

// Returns a reference so that RunCheck can add to the field in place.
int32_t& MissionHandler::RunCounter(MissionKind kind) {
  switch (kind) {
    case MissionKind::SingleRunSpearMan: return singleRunSpearMan;
    case MissionKind::Survive: return waveSurviveCounter;
    case MissionKind::SingleRunCannonier: return singleRunCannonier;
    case MissionKind::SingleRunAll: return singleRunAll;
    case MissionKind::SingleRunDragon: return singleRunDragon;
    default: return dodgeCounter;  // not reached: the stored kinds are handled by key
  }
}

int32_t MissionHandler::ProgressOf(MissionKind kind) const {
  if (MissionLadder::IsStored(kind)) return Get(StoredKey(kind));
  // The cast only lets a const method reuse RunCounter; the value is copied out and nothing is
  // modified.
  return const_cast<MissionHandler*>(this)->RunCounter(kind);
}

void MissionHandler::RunCheck(MissionKind kind, int castle, int32_t loValue, bool isPlayerRankUpgradable,
                              int32_t aiNumber) {
  // The step depends on both the mission kind and the event.
  const int32_t step = MissionLadder::Increment(kind, aiNumber);
  int32_t counter = 0;
  if (MissionLadder::IsStored(kind)) {
    counter = Get(StoredKey(kind)) + step;
    Set(StoredKey(kind), counter);
  } else {
    int32_t& run = RunCounter(kind);
    run += step;
    counter = run;
  }
  // Mirrors the current mission's progress into one key, whatever its kind, which
  // SetMissionTextForRevive subtracts from the target.
  set_MissionValue(counter);
  status = std::string(MissionLadder::CheckName(kind)) + std::to_string(counter) + " _ " + std::to_string(loValue);
  // Passing the target completes the mission as well as hitting it, so a step above 1 cannot jump
  // over the end: 11 of 10 succeeds.
  if (counter < loValue) return;
  Complete(kind, castle, counter, loValue, isPlayerRankUpgradable);
}

void MissionHandler::Complete(MissionKind kind, int castle, int32_t counter, int32_t loValue,
                              bool isPlayerRankUpgradable) {
  // Read before the counter advances, since it names the slot being completed. CheckMission has
  // already ensured that it lies in 0..5, which the unchecked index below relies on.
  const int32_t slot = CastleCurrentMission(castle);
  statics_.Completed(castle)[static_cast<std::size_t>(slot)] = true;
  SendMissionCompletedEvent();
  set_CastleCurrentMission(castle, slot + 1);
  status = "Success: " + std::to_string(counter) + " _ " + std::to_string(loValue);
  // Missions of the same kind share one stored counter, so it must return to 0 or the next such
  // mission would start with this one's progress. Run counters are left for
  // ResetSingleRunVariables.
  if (MissionLadder::IsStored(kind)) {
    set_MissionValue(0);
    Set(StoredKey(kind), 0);
  }
  checkMissionForCompletion = false;
  // SetPlayerRank notifies the menu itself, so either branch signals it once.
  if (isPlayerRankUpgradable) {
    SetPlayerRank();
  } else if (missionMenuState != nullptr) {
    missionMenuState->SetUnlockMissionFlag(false);
  }
  // The next load rebuilds the castle counter from the sealed flags; without this save the repair
  // would take the completion back.
  SaveMissionCompleted();
}

void MissionHandler::SetPlayerRank() {
  statics_.isRankUpgrade = true;
  set_IsHelmetUpgrade(true);
  analytics_.flurry.SendFlurryData(FlurryRecord::RANK_UNLOCKED);
  // Raised before the call below, so that analytics receives the new rank: from 1 to 2, it reports
  // 2.
  set_PlayerRank(PlayerRank() + 1);
  analytics_.fb.SendRankCompletionAnalytics(PlayerRank());
  if (missionMenuState != nullptr) missionMenuState->SetUnlockMissionFlag(false);
}

// The parameters are evaluated during this call, which Complete makes after setting the flag but
// before advancing the castle counter.
void MissionHandler::SendMissionCompletedEvent() {
  ParamSlots& p = analytics_.params;
  analytics_.flurry.SendEvent(EventName::Progression_Mission_Completed, p.param5.TopScore(), p.param6.UnlockedTill(),
                              p.param7.LocationNumber(), p.param8.MissionID());
  analytics_.flurry.SendFlurryData(FlurryRecord::MISSION_COMPLETE);
}

// ---- Questions of the screens ----

int32_t MissionHandler::GetCurrentMissionEnergyPoints(bool isCurrentMission) const {
  // False asks for the mission before the current one. With counters 6, 0 and 0, false gives n = 5
  // and castle 0, slot 5; true gives n = 6 and castle 1, slot 0.
  const int k = isCurrentMission ? 0 : 1;
  const int n = MissionIndex() - k;
  // A slot outside its castle's table (no mission completed yet, or stored
  // counters that do not form one ladder) has no reward.
  auto reward = [&](int castle) -> int32_t {
    const int slot = CastleCurrentMission(castle) - k;
    if (slot < 0 || slot >= kFull) return 0;
    return MissionLadder::CastleTable(missions_, castle)[static_cast<std::size_t>(slot)].energyPoint;
  };
  if (n < 0) return 0;
  if (n < 6) return reward(0);
  if (n < 12) return reward(1);
  if (n < 18) return reward(2);
  return 0;
}

void MissionHandler::InitMissionTextArray() {
  // Once an item is unlocked, every row shows its target as progress, such as 10/10.
  const bool allShown = missionMenuState != nullptr && missionMenuState->anyItemUnlocked();
  for (int m = 0; m < MissionLadder::kMissionCount; ++m) {
    const MissionLadderEntry& entry = MissionLadder::Entry(m);
    const int32_t target = MissionLadder::Mission(missions_, m).values;
    // Progress belongs to the kind, not the mission, so rows of one kind show the same number
    // against their own targets.
    const int32_t progress = allShown ? target : ProgressOf(entry.kind);
    const std::string v = std::to_string(target);
    auto& row = missionText[static_cast<std::size_t>(m)];
    row[0] = fmt::format("{}{}{}{}/{}</color>", entry.prefix, v, entry.middle, progress, v);
    row[1] = std::string(entry.tag);
  }
}

void MissionHandler::SetPlayerFace() {
  const int stored = PlayerRank();
  // Only the pictures use the clamped rank; the stored value stays as it is. A stored 9 shows the
  // head of rank 6.
  const int rank = ClampedRank();
  if (rank != stored)
    global_.logger().Warning("MissionHandler: stored \"PlayerRank\" " + std::to_string(stored) +
                             " is outside 0..6; the head of rank " + std::to_string(rank) + " is shown");
  const auto r = static_cast<std::size_t>(rank);
  for (PlayerHead& head : playerHead) {
    head.crown = playerHeadSprites.crownSprite[r];
    head.leftFace = playerHeadSprites.leftFaceSprite[r];
    head.rightFace = playerHeadSprites.rightFaceSprite[r];
  }
}

void MissionHandler::ShowInGameCollectibles() {
  if (missionMenuState == nullptr || !missionMenuState->anyItemUnlocked() || isInGameCollecticleShown) return;
  // The counter has already moved past the completed mission, hence the step back: after the first
  // completion the index is 1 and the texture 0.
  const int texture = MissionIndex() - 1;
  if (texture < 0 || texture >= MissionLadder::kMissionCount) return;
  // Set after the range check, so a call that found nothing to show does not use up the single
  // showing. It is set even when no particle callback is bound.
  isInGameCollecticleShown = true;
  inGameCollectibleTexture = texture;
  if (collectibleParticle) collectibleParticle(texture);
}

void MissionHandler::ResetSingleRunVariables() {
  waveSurviveCounter = 0;
  singleRunSpearMan = 0;
  singleRunCannonier = 0;
  singleRunDragon = 0;
  singleRunAll = 0;
  // Cleared for stored kinds too, although their own totals survive; the next RunCheck writes the
  // full progress back.
  set_MissionValue(0);
}

ReviveMissionText MissionHandler::SetMissionTextForRevive() const {
  const int m = MissionIndex();
  int32_t remaining = 0;
  const int castle = global_.levelId;
  const int32_t rank = PlayerRank();
  if (castle >= 0 && castle < MissionLadder::kCastles) {
    const int32_t slot = CastleCurrentMission(castle);
    // Ranks 2 and 4 are those the repair assigns for a full castle 0 and a full castle 1.
    const bool gate = castle == 0 || (castle == 1 && rank >= 2) || (castle == 2 && rank >= 4);
    // With target 10 and progress 7, 3 remain. Progress 0 leaves the difference at 0 rather than
    // the whole target.
    if (slot >= 0 && slot < kFull && gate && MissionValue() != 0)
      remaining = MissionLadder::CastleTable(missions_, castle)[static_cast<std::size_t>(slot)].values - MissionValue();
  }
  ReviveMissionText out;
  // The noun follows the whole ladder, the difference the castle being played. In a finished
  // castle the slot is 6, so the difference stays 0 while the noun names the ladder's next
  // mission; after all eighteen it is empty.
  out.missionOneType = (m >= 0 && m < MissionLadder::kMissionCount) ? std::string(MissionLadder::Entry(m).noun) : "";
  out.differenceInMissionValueOne = remaining;
  out.differenceInMissionValueTwo = 0;
  out.missionTwoType.clear();
  return out;
}

}  // namespace ir::game
