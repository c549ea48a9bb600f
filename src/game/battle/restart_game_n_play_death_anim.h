#pragma once
#include "engine/behaviour.h"

namespace ir::game {

class AIHandler;
class InputHandler;

// Receiver of the hero's death and rise animation events: the rise's end
// (ResetGameplay: back to play after a revive, or the reload of a replay),
// the death loop's start, the revive effect's end and the resumption of the
// attacks one second later.
class RestartGame_n_PlayDeathAnim : public engine::Behaviour {
public:
  RestartGame_n_PlayDeathAnim(AIHandler& director, InputHandler& input) : aiHandler(director), inputHandler(input) {}
  AIHandler& aiHandler;
  InputHandler& inputHandler;

  void ResetGameplay();
  void Play_Death_Loop();
  void Disable_Particle_Effect();
  void ResetAIBooleans();

protected:
  void Awake() override;
};

}  // namespace ir::game
