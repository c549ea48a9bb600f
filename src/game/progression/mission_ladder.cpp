/*
 * A constant table pairs each mission index with its texts and its MissionKind, and the switch
 * functions turn that kind into a counter step, a status prefix and the choice between a stored
 * and a run counter. The targets stay in the castle tables of MissionTables, which Mission reaches
 * by splitting the same index into a castle and a slot. No progress is held here, so the results
 * depend on the arguments alone and calls may come in any order.
 */
#include "game/progression/mission_ladder.h"

#include <stdexcept>
#include <string>

namespace ir::game {

namespace {
constexpr std::string_view kAll = "ALL";
constexpr std::string_view kSingle = "SINGLE RUN";

// A row's position is its mission index, so moving a row also pairs it with another balance
// record. The tag must agree with IsStored: kAll rows use stored kinds and kSingle rows use run
// kinds. The rank rises on the third mission of each group of three (indexes 2, 5, 8, 11, 14, 17).
// The middle text opens a color tag and leaves it open, so text placed after it takes that color
// until the tag is closed.
constexpr std::array<MissionLadderEntry, MissionLadder::kMissionCount> kLadder{{
    {"Defeat ", " enemies. <color=#FF9A0EFF>", kAll, MissionKind::TotalAll, false, "ENEMY", "mission01_neophyte"},
    {"Defeat ", " spearmen in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunSpearMan, false,
     "SPEARMAN", "mission02_neophyte"},
    {"Dodge ", " crossbowmen attack. <color=#FF9A0EFF>", kAll, MissionKind::TotalDodge, true, "CROSSBOWMEN",
     "mission03_neophyte"},
    {"Survive for ", " Waves in a single game. <color=#FF9A0EFF>", kSingle, MissionKind::Survive, false, "WAVE",
     "mission04_gladiator"},
    {"Defeat ", " enemies. <color=#FF9A0EFF>", kAll, MissionKind::TotalAll, false, "ENEMY", "mission05_gladiator"},
    {"Defeat ", " spearmen in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunSpearMan, true,
     "SPEARMAN", "mission06_gladiator"},
    {"Defeat ", " Cannoneers in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunCannonier, false,
     "CANNONEER", "mission07_legionnaire"},
    {"Defeat ", " Cannoneers. <color=#FF9A0EFF>", kAll, MissionKind::TotalCannonier, false, "CANNONEER",
     "mission08_legionnaire"},
    {"Defeat ", " enemies in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunAll, true, "ENEMY",
     "mission09_legionnaire"},
    {"Defeat ", " Cannoneers in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunCannonier, false,
     "CANNONEER", "mission10_lieutenant"},
    {"Dodge ", " crossbowmen attack. <color=#FF9A0EFF>", kAll, MissionKind::TotalDodge, false, "CROSSBOWMEN",
     "mission11_lieutenant"},
    {"Survive ", " waves in a single game. <color=#FF9A0EFF>", kSingle, MissionKind::Survive, true, "WAVE",
     "mission12_lieutenant"},
    {"Defeat ", " enemies. <color=#FF9A0EFF>", kAll, MissionKind::TotalAll, false, "ENEMY", "mission13_captain"},
    {"Defeat ", " enemies in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunAll, false, "ENEMY",
     "mission14_captain"},
    {"Defeat ", " Dragons in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunDragon, true, "DRAGON",
     "mission15_captain"},
    {"Defeat ", " Dragons in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunDragon, false, "DRAGON",
     "mission16_centurion"},
    {"Survive for ", " waves in a single game. <color=#FF9A0EFF>", kSingle, MissionKind::Survive, false, "WAVE",
     "mission17_centurion"},
    {"Defeat ", " enemies in a single run. <color=#FF9A0EFF>", kSingle, MissionKind::SingleRunAll, true, "ENEMY",
     "mission18_centurion"},
}};
}  // namespace

const std::array<MissionLadderEntry, MissionLadder::kMissionCount>& MissionLadder::Entries() { return kLadder; }

int32_t MissionLadder::Increment(MissionKind kind, int32_t aiNumber) {
  // Numbers 0 and 1 are both spearmen and 3 and 4 both cannoneers; 2 is the chariot and 5 the
  // dragon. One attacker can advance several kinds: number 3 gives 1 for TotalAll and 1 for
  // TotalCannonier.
  const bool spearman = aiNumber == 0 || aiNumber == 1;
  const bool cannoneer = aiNumber == 3 || aiNumber == 4;
  switch (kind) {
    case MissionKind::TotalAll:
    case MissionKind::SingleRunAll:
      if (aiNumber == 2) return 2;
      // Only the cleared wave (-1) is left out. Any other number counts as one enemy, even one
      // that no other case recognises.
      return aiNumber == NotAvailable ? 0 : 1;
    case MissionKind::TotalDodge: return aiNumber == 2 ? 2 : 0;
    // The reverse of the enemy counters: a cleared wave gives 1 and an attacker gives 0.
    case MissionKind::Survive: return aiNumber == NotAvailable ? 1 : 0;
    case MissionKind::SingleRunSpearMan:
    case MissionKind::TotalSpearMan: return spearman ? 1 : 0;
    case MissionKind::SingleRunCannonier:
    case MissionKind::TotalCannonier: return cannoneer ? 1 : 0;
    case MissionKind::SingleRunDragon:
    case MissionKind::TotalDragon: return aiNumber == 5 ? 1 : 0;
  }
  // Reached only by a value that is not an enumerator. The switch has no default, so a compiler
  // can warn when a new kind is left out.
  return 0;
}

std::string_view MissionLadder::CheckName(MissionKind kind) {
  switch (kind) {
    case MissionKind::TotalAll: return "CheckTotalAllMission: ";
    case MissionKind::SingleRunSpearMan: return "CheckSingleRunSpearManMission: ";
    case MissionKind::TotalDodge: return "CheckDodgeMission: ";
    case MissionKind::Survive: return "CheckSurviveMission: ";
    case MissionKind::SingleRunCannonier: return "CheckSingleRunCannonierMission: ";
    case MissionKind::TotalCannonier: return "CheckTotalCannonierMission: ";
    case MissionKind::SingleRunAll: return "CheckSingleRunAllMission: ";
    case MissionKind::SingleRunDragon: return "CheckSingleRunDragonMission: ";
    case MissionKind::TotalSpearMan: return "CheckTotalSpearManMission: ";
    case MissionKind::TotalDragon: return "CheckTotalDragonMission: ";
  }
  return "";
}

bool MissionLadder::IsStored(MissionKind kind) {
  switch (kind) {
    case MissionKind::TotalAll:
    case MissionKind::TotalDodge:
    case MissionKind::TotalCannonier:
    case MissionKind::TotalSpearMan:
    case MissionKind::TotalDragon: return true;
    // A new kind counts as a run counter until it is added to the list above.
    default: return false;
  }
}

const std::array<MissionData, MissionLadder::kMissionsPerCastle>& MissionLadder::CastleTable(
    const MissionTables& tables, int castle) {
  switch (castle) {
    case 0: return tables.SpearFear;
    case 1: return tables.CannonKaboom;
    case 2: return tables.DragonBurp;
    default: throw std::out_of_range("castle index " + std::to_string(castle) + " is outside 0..2");
  }
}

std::array<MissionData, MissionLadder::kMissionsPerCastle>& MissionLadder::CastleTable(MissionTables& tables,
                                                                                       int castle) {
  // Casting const away is valid because the caller passed a table it may modify. Going through the
  // const overload keeps the castle choice and its range check in one place.
  return const_cast<std::array<MissionData, kMissionsPerCastle>&>(
      CastleTable(static_cast<const MissionTables&>(tables), castle));
}

const MissionData& MissionLadder::Mission(const MissionTables& tables, int missionIndex) {
  // The check has to precede the division: -1 / 6 is 0 and would pass as castle 0, while -1 % 6 is
  // -1 and would become a huge array index after the cast.
  if (missionIndex < 0 || missionIndex >= kMissionCount)
    throw std::out_of_range("mission index " + std::to_string(missionIndex) + " is outside 0..17");
  // Index 13 gives castle 13 / 6 = 2 (DragonBurp) and slot 13 % 6 = 1, its second record.
  return CastleTable(tables,
                     missionIndex / kMissionsPerCastle)[static_cast<std::size_t>(missionIndex % kMissionsPerCastle)];
}

}  // namespace ir::game
