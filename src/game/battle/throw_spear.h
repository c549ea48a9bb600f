#pragma once
#include "engine/behaviour.h"

namespace ir::game {

class AIHandler;
class SoundManager;

// Receiver of the attackers' animation events, on each attacker's object:
// the throw frames of the wind-ups (Throw_Spear_Now, ThrowBomb,
// Throw_FireBall) and the dragon's flight events.
class ThrowSpear : public engine::Behaviour {
public:
  ThrowSpear(AIHandler& director, SoundManager* sounds) : aiHandler(director), sound(sounds) {}
  AIHandler& aiHandler;
  SoundManager* sound;

  void Throw_Spear_Now();
  void ThrowBomb();
  void Throw_FireBall();

protected:
  void Awake() override;
};

}  // namespace ir::game
