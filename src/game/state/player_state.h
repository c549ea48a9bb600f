#pragma once
// The hero's animation states. Kept here, beside Global, because the game
// state remembers the current one between the battle's components.
#include <cstdint>

namespace ir::game {

enum class PlayerState : int32_t {
  IDLE_1 = 0,
  IDLE_2 = 1,
  IDLE_3 = 2,
  LEFT_BLOCK = 3,
  RIGHT_BLOCK = 4,
  JUMP = 5,
  RIGHT_UP_HIT = 6,
  RIGHT_UP_HIT_LOOP = 7,
  RIGHT_HIT_TO_IDLE = 8,
  LEFT_UP_HIT = 9,
  LEFT_UP_HIT_LOOP = 10,
  LEFT_HIT_TO_IDLE = 11,
  DOWN_HIT = 12,
  DOWN_HIT_LOOP = 13,
  DOWN_HIT_TO_IDLE = 14,
  JUMP_BLOCK = 15,
  FIRE_BALL_HIT = 16,
};

}  // namespace ir::game
