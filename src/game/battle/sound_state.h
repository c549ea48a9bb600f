#pragma once
// The 27 sound cues of the game, requested by name from SoundManager.
#include <cstdint>
#include <string_view>

namespace ir::game {

enum class SoundState : int32_t {
  MENU_BG = 0,
  UI_BTN = 1,
  PLAY_BTN = 2,
  CHEER = 3,
  ENEMY_DEATH = 4,
  IN_GAME_BG = 5,
  GAME_OVER = 6,
  GAME_OVER_LOOP = 7,
  GAME_OVER_2 = 8,
  GAME_OVER_3 = 9,
  JUMP = 10,
  SHIELD_BTN = 11,
  SHIELD_BLOCK = 12,
  THROW_SINGLE_SPEAR = 13,
  THROW_TWO_SPEAR = 14,
  REVIVE = 15,
  HIGH_SCORE = 16,
  DRAGON_SPIT = 17,
  DRAGON_MOAN = 18,
  DRAGON_ROAR = 19,
  DRAGON_WINGS_FLAP = 20,
  BOMB_FALL = 21,
  BOMB_BLAST_HERO = 22,
  BOMB_BLAST_ENEMY = 23,
  HERO_BURN = 24,
  DISABLE_BTN = 25,
  HEART_ADD = 26,
};

inline constexpr int kSoundStateCount = 27;

// The member's name as written in the enumeration ("SHIELD_BLOCK").
std::string_view SoundStateName(SoundState state);

}  // namespace ir::game
