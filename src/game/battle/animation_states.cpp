/*
 * Turns a hero state into animator commands. One switch serves as the table, giving each state a
 * trigger and a kind of speed; the kind is then resolved against the difficulty tables, and the
 * last function applies both to the animator. Nothing is stored here, so a state that leaves the
 * speed unchanged runs at whatever the state before it had set.
 */
#include "game/battle/animation_states.h"

#include <algorithm>

namespace ir::game {

AnimationStateEntry AnimationStateFor(PlayerState state) {
  using S = AnimationStateEntry::Speed;
  switch (state) {
    case PlayerState::IDLE_1: return {"Idle", S::Unchanged};
    case PlayerState::IDLE_2:
    case PlayerState::IDLE_3:
    case PlayerState::RIGHT_UP_HIT_LOOP:
    case PlayerState::LEFT_UP_HIT_LOOP:
    // These states send nothing and let the current clip run on. A RIGHT_UP_HIT_LOOP that follows
    // RIGHT_UP_HIT therefore keeps the Death speed.
    case PlayerState::DOWN_HIT_LOOP: return {"", S::Unchanged};
    case PlayerState::LEFT_BLOCK: return {"Left_Block", S::Character};
    case PlayerState::RIGHT_BLOCK: return {"Right_Block", S::Character};
    case PlayerState::JUMP: return {"Jump", S::Character};
    case PlayerState::RIGHT_UP_HIT: return {"RightHitPart1", S::Death};
    case PlayerState::RIGHT_HIT_TO_IDLE: return {"RightHitToIdle", S::One};
    case PlayerState::LEFT_UP_HIT: return {"LeftHitPart1", S::Death};
    case PlayerState::LEFT_HIT_TO_IDLE: return {"LeftHitToIdle", S::One};
    case PlayerState::DOWN_HIT: return {"ChariotHitPart1", S::Death};
    case PlayerState::DOWN_HIT_TO_IDLE: return {"ChariotHitToIdle", S::One};
    case PlayerState::JUMP_BLOCK: return {"Jump_Block", S::Character};
    case PlayerState::FIRE_BALL_HIT: return {"Burn_Player", S::Character};
  }
  // Reached only by a value outside the listed states; it yields no trigger and an unchanged
  // speed.
  return {};
}

std::optional<float> AnimationSpeedFor(PlayerState state, const AIHandlerTables& tables, int difficulty) {
  auto at = [difficulty](const std::vector<float>& v) {
    // Must come before the clamp, whose upper bound would be -1 for an empty table.
    if (v.empty()) return 1.0f;
    // Difficulties past the table use its nearest end: with four entries, 7 reads entry 3 and -1
    // reads entry 0.
    return v[static_cast<size_t>(std::clamp(difficulty, 0, static_cast<int>(v.size()) - 1))];
  };
  switch (AnimationStateFor(state).speed) {
    case AnimationStateEntry::Speed::Unchanged: return std::nullopt;
    case AnimationStateEntry::Speed::Character: return at(tables.character_AnimSpeed_Array);
    case AnimationStateEntry::Speed::Death: return at(tables.death_AnimSpeed_Array);
    case AnimationStateEntry::Speed::One: return 1.0f;
  }
  return std::nullopt;
}

void AnimationStates(engine::Animator& animator, PlayerState state, const AIHandlerTables& tables, int difficulty) {
  AnimationStateEntry e = AnimationStateFor(state);
  if (auto s = AnimationSpeedFor(state, tables, difficulty)) animator.speed = *s;
  // The blend value is set before the "Idle" trigger goes out.
  if (state == PlayerState::IDLE_1) animator.SetFloat("IdleBlendID", 1);
  if (!e.trigger.empty()) animator.SetTrigger(e.trigger);
}

}  // namespace ir::game
