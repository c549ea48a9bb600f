#pragma once
// The 24 achievements by name. The value is the achievement's index into
// every table of them: AchievementTables::achievementUnlockValue, the
// analytics ids, the games service's ids (game/progression/achievements.h).
// It lives with the game state so that the battle, which checks the unlock
// values, and the progression, which reports them, share one list.
namespace ir::game {

enum class Achievements {
  Survive_the_first_wave = 0,
  Survive_the_second_wave,
  Survive_five_waves,
  Survive_ten_waves,
  Survive_fifteen_waves,
  Reach_a_score_of_20,
  Reach_a_score_of_50,
  Reach_a_score_of_100,
  Beat_your_high_score_10_times,
  Die_50_times,
  Die_250_times,
  Die_500_times,
  Deflect_50_spears,
  Deflect_100_spears,
  Deflect_250_spears,
  Jump_over_100_spears,
  Jump_over_500_spears,
  Kill_100_soldiers,
  Kill_1000_soldiers,
  Deflect_5_fireballs,
  Slay_a_dragon,
  Slay_5_dragons,
  Deflect_50_bombs,
  Survive_50_waves,
};

}  // namespace ir::game
