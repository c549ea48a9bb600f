/*
 * Turns the attackers' named animation events into flags on the shared AIHandler; a fireball also
 * marks the dragon as in position and plays its spit cue when a sound manager was given.
 */
#include "game/battle/throw_spear.h"

#include "game/battle/ai_handler.h"
#include "game/battle/sound_manager.h"

namespace ir::game {

void ThrowSpear::Awake() {
  RegisterMethod("Throw_Spear_Now", [this] { Throw_Spear_Now(); });
  RegisterMethod("ThrowBomb", [this] { ThrowBomb(); });
  RegisterMethod("Throw_FireBall", [this] { Throw_FireBall(); });
}

void ThrowSpear::Throw_Spear_Now() { aiHandler.Throw_Spear = true; }
void ThrowSpear::ThrowBomb() { aiHandler.throw_Bomb = true; }
void ThrowSpear::Throw_FireBall() {
  aiHandler.Throw_FireBall = true;
  aiHandler.isDragonOnPos = true;
  if (sound) sound->PlaySoundState(SoundState::DRAGON_SPIT);
}

}  // namespace ir::game
