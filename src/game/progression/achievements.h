#pragma once
// The 24 achievements: their enumeration (the value is the index into every
// table), their analytics ids and the games service's ids.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/achievement_index.h"

namespace ir::game {

inline constexpr int MAX_ACHIEVEMENTS_UPDATED = 24;
inline constexpr int MAX_ACHIEVEMENTS = 19;

// The analytics id of each achievement, by index ("ach01_survive1", ...).
std::string_view AchievementAnalyticsId(int index);
// The enumeration's own name ("Slay_a_dragon"), and back (nothing for an unknown name).
std::string_view AchievementName(Achievements achievement);
std::optional<Achievements> AchievementFromName(std::string_view name);

// The games service's achievement ids, as its console issued them for the
// game (18 characters each). These are configuration: the manager takes the
// list it is given, and these are the values the build ships with.
struct IronRampartIds {
  static constexpr std::string_view achievement_it_begins = "CgkIrampartAch0001";
  static constexpr std::string_view achievement_killkillkill = "CgkIrampartAch0002";
  static constexpr std::string_view achievement_not_bad = "CgkIrampartAch0003";
  static constexpr std::string_view achievement_impressive = "CgkIrampartAch0004";
  static constexpr std::string_view achievement_this_man_deserves_a_cookie = "CgkIrampartAch0005";
  static constexpr std::string_view achievement_beginner = "CgkIrampartAch0006";
  static constexpr std::string_view achievement_pro_soldier = "CgkIrampartAch0007";
  static constexpr std::string_view achievement_impossibru = "CgkIrampartAch0008";
  static constexpr std::string_view achievement_perfectionist = "CgkIrampartAch0009";
  static constexpr std::string_view achievement_hell_boy = "CgkIrampartAch0010";
  static constexpr std::string_view achievement_no_fear = "CgkIrampartAch0011";
  static constexpr std::string_view achievement_immortal = "CgkIrampartAch0012";
  static constexpr std::string_view achievement_dead_man_blocking = "CgkIrampartAch0013";
  static constexpr std::string_view achievement_the_deflectionist = "CgkIrampartAch0014";
  static constexpr std::string_view achievement_hit_me_baby_one_more_time = "CgkIrampartAch0015";
  static constexpr std::string_view achievement_high_hops = "CgkIrampartAch0016";
  static constexpr std::string_view achievement_boing_boing = "CgkIrampartAch0017";
  static constexpr std::string_view achievement_war_zone = "CgkIrampartAch0018";
  static constexpr std::string_view achievement_iron_rampart = "CgkIrampartAch0019";
  static constexpr std::string_view achievement_fire_lord = "CgkIrampartAch0020";
  static constexpr std::string_view achievement_dragon_slayer = "CgkIrampartAch0021";
  static constexpr std::string_view achievement_dragon_hunter = "CgkIrampartAch0022";
  static constexpr std::string_view achievement_siege_destroyer = "CgkIrampartAch0023";
  static constexpr std::string_view achievement_might_of_god = "CgkIrampartAch0024";

  // The 24 ids in index order.
  static std::array<std::string, MAX_ACHIEVEMENTS_UPDATED> InIndexOrder();
};

}  // namespace ir::game
