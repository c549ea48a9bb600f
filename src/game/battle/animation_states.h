#pragma once
// The hero's animation states: for each PlayerState the trigger sent to the
// hero's animator and the animator speed taken from the difficulty tables.
#include <optional>
#include <string_view>

#include "engine/animator.h"
#include "game/state/balance_tables.h"
#include "game/state/player_state.h"

namespace ir::game {

struct AnimationStateEntry {
  std::string_view trigger;  // empty: none
  enum class Speed { Unchanged, Character, Death, One } speed = Speed::Unchanged;
};

// The table row of a state.
AnimationStateEntry AnimationStateFor(PlayerState state);
// The speed the row asks for at the difficulty step; nullopt = unchanged.
std::optional<float> AnimationSpeedFor(PlayerState state, const AIHandlerTables& tables, int difficulty);
// Sends the state's trigger (IDLE_1 also sets "IdleBlendID" = 1) and speed.
void AnimationStates(engine::Animator& animator, PlayerState state, const AIHandlerTables& tables, int difficulty);

}  // namespace ir::game
