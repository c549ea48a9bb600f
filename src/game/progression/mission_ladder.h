#pragma once
// The fixed ladder of eighteen missions: for each mission index (castle m / 6,
// slot m % 6, rank row m / 3) the text around its target, whether it counts
// over all runs or a single run, which counter it advances and how, whether
// its completion raises the rank, the noun the revive offer shows and the id
// analytics reports. The targets and rewards themselves come from the
// balance sheet (MissionTables).
#include <array>
#include <cstdint>
#include <string_view>

#include "game/state/balance_tables.h"

namespace ir::game {

// The attacker number that means "no attacker": a wave was cleared.
inline constexpr int32_t NotAvailable = -1;

// Which progress counter a mission reads and advances (one per check).
enum class MissionKind {
  TotalAll,            // "TotalAll": +2 chariot, +1 other attacker
  SingleRunSpearMan,   // singleRunSpearMan: +1 spearman
  TotalDodge,          // "DodgeCounterTotal": +2 chariot
  Survive,             // waveSurviveCounter: +1 cleared wave
  SingleRunCannonier,  // singleRunCannonier: +1 cannoneer
  TotalCannonier,      // "TotalCannonier": +1 cannoneer
  SingleRunAll,        // singleRunAll: +2 chariot, +1 other attacker
  SingleRunDragon,     // singleRunDragon: +1 dragon
  TotalSpearMan,       // "TotalSpearMan": +1 spearman (no ladder slot)
  TotalDragon,         // "TotalDragon": +1 dragon (no ladder slot)
};

struct MissionLadderEntry {
  std::string_view prefix;
  std::string_view middle;
  std::string_view tag;  // "ALL" or "SINGLE RUN"
  MissionKind kind;
  bool raisesRank;
  std::string_view noun;
  std::string_view analyticsId;
};

struct MissionLadder {
  static constexpr int kMissionsPerCastle = 6;
  static constexpr int kCastles = 3;
  static constexpr int kMissionCount = kMissionsPerCastle * kCastles;  // 18
  static constexpr int kRankCount = 7;                                 // ranks 0..6

  static const std::array<MissionLadderEntry, kMissionCount>& Entries();
  static const MissionLadderEntry& Entry(int missionIndex) {
    return Entries().at(static_cast<std::size_t>(missionIndex));
  }

  // How much an answered attack (or a cleared wave, NotAvailable) advances a
  // counter of this kind.
  static int32_t Increment(MissionKind kind, int32_t aiNumber);
  // The name the check writes into MissionHandler::status ("CheckDodgeMission: ").
  static std::string_view CheckName(MissionKind kind);
  // "ALL" counters are stored; the others are run counters.
  static bool IsStored(MissionKind kind);

  // The castle's table of the mission tables (0 SpearFear, 1 CannonKaboom,
  // 2 DragonBurp).
  static const std::array<MissionData, kMissionsPerCastle>& CastleTable(const MissionTables& tables, int castle);
  static std::array<MissionData, kMissionsPerCastle>& CastleTable(MissionTables& tables, int castle);
  // The record of mission index 0..17.
  static const MissionData& Mission(const MissionTables& tables, int missionIndex);
};

}  // namespace ir::game
