/*
 * Turns game, device and stored state into the text values of an analytics event's parameters.
 * Most getters pass through one helper that writes the slot's key and hands the value back, so key
 * and value belong together only until the next getter runs on the same slot object. The values
 * are read through a shared context reference at the moment of the call. Two slots with fixed keys
 * return their value without touching a key. The id mappings answer out-of-range input with empty
 * text, which still counts as a present value, unlike EMPTY.
 */
#include "game/analytics/params.h"

#include <array>

#include "game/state/value_text.h"

namespace ir::game {
namespace {

// The position in the table is the mission index, so the order matters: index 0 gives
// "mission01_neophyte" and index 17 gives "mission18_centurion".
constexpr std::array<std::string_view, 18> kMissionIds{
    "mission01_neophyte",    "mission02_neophyte",   "mission03_neophyte",    "mission04_gladiator",
    "mission05_gladiator",   "mission06_gladiator",  "mission07_legionnaire", "mission08_legionnaire",
    "mission09_legionnaire", "mission10_lieutenant", "mission11_lieutenant",  "mission12_lieutenant",
    "mission13_captain",     "mission14_captain",    "mission15_captain",     "mission16_centurion",
    "mission17_centurion",   "mission18_centurion"};

// Ranks count from 0 while the names count from 1, so rank 0 is reported as "rank1_initiate".
constexpr std::array<std::string_view, 7> kRankIds{"rank1_initiate",    "rank2_neophyte",   "rank3_gladiator",
                                                   "rank4_legionnaire", "rank5_lieutenant", "rank6_captain",
                                                   "rank7_centurion"};

// The caller's value is fully worked out before the body runs, so the key changes only after the
// value has been read.
Slot Keyed(std::string& parameterPassed, std::string_view key, Slot value) {
  parameterPassed = key;
  return value;
}

// Takes 64 bits so that 32-bit counters and wider sums go through the same helper without
// narrowing.
Slot Number(int64_t value) { return std::to_string(value); }
// Uses the shared formatter, because std::to_string would print six decimals for each float.
Slot Real(float value) { return FormatFloat(value); }

// Energy points as the energy system stores them.
int32_t EnergyPoints(const AnalyticsContext& c) {
  // The second argument is the fallback, so a player with no stored value reports the table's
  // default and not 0.
  return c.global.prefs().GetInt("EnergyPoints", c.tables.EnergySystem.defaultEPValue);
}

}  // namespace

// The match is exact and case-sensitive. Spears and bombs from below or the sides map to the
// thrower's name where one exists, such as "Left_Bomb" to "left_cannoneer"; an unknown or empty
// type gives empty text.
std::string DeathTypeId(std::string_view deathType) {
  if (deathType == "Right_Spear") return "right_spear";
  if (deathType == "Left_Spear") return "left_spear";
  if (deathType == "Bottom_Spear") return "double_crossbow";
  if (deathType == "Right_Bomb") return "right_cannoneer";
  if (deathType == "Left_Bomb") return "left_cannoneer";
  if (deathType == "Dragon") return "dragon_fireball";
  return {};
}

std::string MissionId(int missionIndex) {
  // The range is checked on the signed value first, since -1 cast to size_t would become a huge
  // index.
  if (missionIndex < 0 || missionIndex >= static_cast<int>(kMissionIds.size())) return {};
  return std::string(kMissionIds[static_cast<std::size_t>(missionIndex)]);
}

std::string RankId(int rank) {
  // Same bounds rule as MissionId: rank 6 gives "rank7_centurion", rank 7 gives empty text.
  if (rank < 0 || rank >= static_cast<int>(kRankIds.size())) return {};
  return std::string(kRankIds[static_cast<std::size_t>(rank)]);
}

Slot Param1::UDID() { return Keyed(parameterPassed, "udid", c_.device.UniqueId()); }
Slot Param1::AcquisitionSource() { return Keyed(parameterPassed, "acquisition_source", c_.live.acquisitionSource); }

Slot Param2::SessionCount() { return Keyed(parameterPassed, "session_count", Number(c_.global.SessionCount())); }
Slot Param2::Medium() { return Keyed(parameterPassed, "medium", c_.live.medium); }

Slot Param3::LifeTimeSessionTime() {
  // The clock is an optional callback; while it is unset the result is the stored total alone.
  // With 100 stored and 20.5 seconds on the clock the slot reports 120.5.
  double seconds = c_.gameTimeSinceStartup ? c_.gameTimeSinceStartup() : 0.0;
  return Real(c_.global.lifeTimeSession + static_cast<float>(seconds));
}

Slot Param4::CurrentSessionTime() {
  // Reads the real-time clock, where Param3 reads the game-time one, and adds no stored total.
  double seconds = c_.realTimeSinceStartup ? c_.realTimeSinceStartup() : 0.0;
  return Real(static_cast<float>(seconds));
}

Slot Param5::TopScore() {
  std::size_t furthest = 0;
  // Counts the set flags and uses the count as the index of the score, so one unlocked level
  // selects levelHighestScore[1]. The count must stay below the size of that array.
  for (bool unlocked : c_.global.levelsUnlocked) furthest += unlocked ? 1 : 0;
  return Keyed(parameterPassed, "top_score", Number(c_.global.levelHighestScore[furthest]));
}
Slot Param5::CurrentScreen() { return Keyed(parameterPassed, "current_screen", c_.global.currentScreen); }
Slot Param5::SourceScreen() { return Keyed(parameterPassed, "source_screen", c_.global.sourceScreen); }
Slot Param5::DeviceName() { return Keyed(parameterPassed, "device_name", c_.device.DeviceName()); }
// levelId counts from 0 and the report from 1, so level 0 is sent as "1".
Slot Param5::LocationNumber() { return Keyed(parameterPassed, "location_number", Number(c_.global.levelId + 1)); }
Slot Param5::DelaySinceHelpDisplay() {
  return Keyed(parameterPassed, "delay_since_help_display", Real(c_.aiHandler.tutorialDuration));
}
Slot Param5::PlayerScore() { return Keyed(parameterPassed, "player_score", Number(c_.global.currentScore)); }
Slot Param5::MinFPS() { return Keyed(parameterPassed, "min_fps", Number(c_.global.minFPS)); }
Slot Param5::CurrentEnergy() { return Keyed(parameterPassed, "current_energy", Number(EnergyPoints(c_))); }

Slot Param6::UnlockedTill() { return Keyed(parameterPassed, "unlocked_till", Number(c_.global.levelId + 1)); }
Slot Param6::SourceScreen() { return Keyed(parameterPassed, "source_screen", c_.global.sourceScreen); }
Slot Param6::SystemMemorySize() {
  return Keyed(parameterPassed, "sys_memory_size", Number(c_.device.SystemMemoryMb()));
}
Slot Param6::Button() { return Keyed(parameterPassed, "button", c_.global.buttonClicked); }
Slot Param6::DeathType() { return Keyed(parameterPassed, "death_type", DeathTypeId(c_.aiHandler.DeathType)); }
Slot Param6::MaxFPS() { return Keyed(parameterPassed, "max_fps", Number(c_.global.maxFPS)); }
Slot Param6::FbFriendCount() {
  // The first count is widened to 64 bits before the addition, so the sum of two large counts
  // cannot overflow an int.
  return Keyed(parameterPassed, "fb_friend_count",
               Number(int64_t{c_.live.numberOfFriendsInvited} + c_.global.fbFriendInviteCount()));
}

Slot Param7::NotificationContent(const std::string& content) {
  return Keyed(parameterPassed, "notification_content", content);
}
Slot Param7::LocationNumber() { return Keyed(parameterPassed, "location_number", Number(c_.global.levelId + 1)); }
Slot Param7::AvgFPS() {
  // No counted frames gives 0 instead of a division by zero. The division is between integers, so
  // a total of 1790 over 60 gives 29 before it becomes a float.
  int32_t average = c_.global.fpsCounter == 0 ? 0 : c_.global.totalFPS / c_.global.fpsCounter;
  return Keyed(parameterPassed, "avg_fps", Real(static_cast<float>(average)));
}
Slot Param7::ScreenResolutionX() {
  return Keyed(parameterPassed, "screen_resolution_x", Number(c_.device.ScreenWidth()));
}
Slot Param7::Chosen_Conversion() {
  return Keyed(parameterPassed, "chosen_conversion", std::string(c_.aiHandler.showIAPRevive ? "iap" : "ad"));
}

Slot Param8::ScreenResolutionY() {
  return Keyed(parameterPassed, "screen_resolution_y", Number(c_.device.ScreenHeight()));
}
Slot Param8::CurrentScore() { return Keyed(parameterPassed, "current_score", Number(c_.global.currentScore)); }
Slot Param8::MissionID() {
  const platform::PreferenceStore& prefs = c_.global.prefs();
  // The three stored counters add up to one index across all missions: 6 + 3 + 0 = 9 gives
  // "mission10_lieutenant". A missing counter adds 0, and a sum of 18 or more gives empty text.
  // The key strings must match the stored ones letter for letter.
  int index = prefs.GetInt("SpearFearCurrentMisssion", 0) + prefs.GetInt("CannonKaboomCurrentMisssion", 0) +
              prefs.GetInt("DragonBurpCurrentMisssion", 0);
  return Keyed(parameterPassed, "mission_id", MissionId(index));
}
// A player without a stored rank falls back to 0 and is reported as "rank1_initiate".
Slot Param8::RankID() { return Keyed(parameterPassed, "rank_id", RankId(c_.global.prefs().GetInt("PlayerRank", 0))); }
Slot Param8::CurrentScreen() { return Keyed(parameterPassed, "current_screen", c_.global.currentScreen); }
Slot Param8::NotificationType() { return Keyed(parameterPassed, "notification_type", std::string("local")); }

Slot Param9::OSVersion() { return Keyed(parameterPassed, "os_version", c_.device.OperatingSystem()); }
Slot Param9::SourceScreen() { return Keyed(parameterPassed, "source_screen", c_.global.sourceScreen); }
Slot Param9::ReviveCount() {
  return Keyed(parameterPassed, "revive_count", Number(c_.global.prefs().GetInt("TotalRevive", 0)));
}
Slot Param9::CurrentWave() { return Keyed(parameterPassed, "current_wave", Number(c_.live.inGameWaveCounter)); }
// Sends the same value as CurrentScreen under a key of its own.
Slot Param9::FBLoginLocation() { return Keyed(parameterPassed, "fb_login_location", c_.global.currentScreen); }
Slot Param9::IntentShareLocation() { return Keyed(parameterPassed, "intent_share_location", std::string("game_over")); }
Slot Param9::ItemID() { return Keyed(parameterPassed, "item_id", std::string("item01_short_sword")); }
Slot Param9::Button() { return Keyed(parameterPassed, "button", c_.global.buttonClicked); }
Slot Param9::CurrentEnergy() { return Keyed(parameterPassed, "current_energy", Number(EnergyPoints(c_))); }
Slot Param9::CurrentScreen() { return Keyed(parameterPassed, "current_screen", c_.global.currentScreen); }

Slot Param10::NetworkType() { return Keyed(parameterPassed, "network_type", c_.global.networkType); }
Slot Param10::IAPStatusReturned() {
  // A constant that reads no purchase state, so the caller decides when it applies.
  return Keyed(parameterPassed, "iap_status_returned", std::string("PurchaseSuccessful"));
}
Slot Param10::CurrentScreen() { return Keyed(parameterPassed, "current_screen", c_.global.currentScreen); }

}  // namespace ir::game
