/*
 * Holds the fixed tables that tie an achievement's index to its analytics id, its name and its
 * games service id. Position is the only link between them, so the tables must keep the same order
 * as the enumeration. Lookups by index or name answer an unknown input with an empty result
 * instead of failing.
 */
#include "game/progression/achievements.h"

namespace ir::game {

namespace {
// The numbers in the ids start at one, the index at zero: index 20 is "ach21_slayD1". A missing
// entry would still compile and leave an empty id at the end.
constexpr std::array<std::string_view, MAX_ACHIEVEMENTS_UPDATED> kAnalyticsIds{
    "ach01_survive1", "ach02_survive2", "ach03_survive5",  "ach04_survive10",  "ach05_survive15",
    "ach06_score20",  "ach07_score50",  "ach08_score100",  "ach09_beatHS10",   "ach10_die50",
    "ach11_die250",   "ach12_die500",   "ach13_deflect50", "ach14_deflect100", "ach15_deflect250",
    "ach16_jump100",  "ach17_jump500",  "ach18_kill100",   "ach19_kill1000",   "ach20_deflectFB5",
    "ach21_slayD1",   "ach22_slaySRD5", "ach23_cannon50",  "ach24_surviveSR50"};
// AchievementFromName compares against these exactly, including case, so changing a spelling
// breaks the lookup of names written the old way.
constexpr std::array<std::string_view, MAX_ACHIEVEMENTS_UPDATED> kNames{
    "Survive_the_first_wave", "Survive_the_second_wave", "Survive_five_waves",
    "Survive_ten_waves",      "Survive_fifteen_waves",   "Reach_a_score_of_20",
    "Reach_a_score_of_50",    "Reach_a_score_of_100",    "Beat_your_high_score_10_times",
    "Die_50_times",           "Die_250_times",           "Die_500_times",
    "Deflect_50_spears",      "Deflect_100_spears",      "Deflect_250_spears",
    "Jump_over_100_spears",   "Jump_over_500_spears",    "Kill_100_soldiers",
    "Kill_1000_soldiers",     "Deflect_5_fireballs",     "Slay_a_dragon",
    "Slay_5_dragons",         "Deflect_50_bombs",        "Survive_50_waves"};
}  // namespace

std::string_view AchievementName(Achievements achievement) {
  // The cast turns a negative value into a very large one, so the single upper check covers both
  // ends.
  const auto i = static_cast<std::size_t>(achievement);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Achievements> AchievementFromName(std::string_view name) {
  // The position found is the enumeration value: "Slay_a_dragon" is entry 20.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Achievements>(i);
  return std::nullopt;
}

std::string_view AchievementAnalyticsId(int index) {
  // The index is signed here, so both ends are tested before the cast.
  if (index < 0 || index >= MAX_ACHIEVEMENTS_UPDATED) return {};
  return kAnalyticsIds[static_cast<std::size_t>(index)];
}

std::array<std::string, MAX_ACHIEVEMENTS_UPDATED> IronRampartIds::InIndexOrder() {
  using I = IronRampartIds;
  // The constants' names differ from the achievements' names, so only the order pairs them: entry
  // 20, Slay_a_dragon, gets achievement_dragon_slayer. Moving a line would report the wrong
  // achievement.
  return {std::string(I::achievement_it_begins),
          std::string(I::achievement_killkillkill),
          std::string(I::achievement_not_bad),
          std::string(I::achievement_impressive),
          std::string(I::achievement_this_man_deserves_a_cookie),
          std::string(I::achievement_beginner),
          std::string(I::achievement_pro_soldier),
          std::string(I::achievement_impossibru),
          std::string(I::achievement_perfectionist),
          std::string(I::achievement_hell_boy),
          std::string(I::achievement_no_fear),
          std::string(I::achievement_immortal),
          std::string(I::achievement_dead_man_blocking),
          std::string(I::achievement_the_deflectionist),
          std::string(I::achievement_hit_me_baby_one_more_time),
          std::string(I::achievement_high_hops),
          std::string(I::achievement_boing_boing),
          std::string(I::achievement_war_zone),
          std::string(I::achievement_iron_rampart),
          std::string(I::achievement_fire_lord),
          std::string(I::achievement_dragon_slayer),
          std::string(I::achievement_dragon_hunter),
          std::string(I::achievement_siege_destroyer),
          std::string(I::achievement_might_of_god)};
}

}  // namespace ir::game
