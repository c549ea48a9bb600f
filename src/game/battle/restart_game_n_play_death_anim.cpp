/*
 * These handlers keep no state of their own: they set flags on the input handler, the director and
 * the shared context, and isRevived decides whether a finished rise resumes the run or reloads the
 * scene.
 */
#include "game/battle/restart_game_n_play_death_anim.h"

#include "engine/engine.h"
#include "game/battle/ai_handler.h"
#include "game/battle/input_handler.h"

namespace ir::game {

void RestartGame_n_PlayDeathAnim::Awake() {
  RegisterMethod("ResetGameplay", [this] { ResetGameplay(); });
  RegisterMethod("Play_Death_Loop", [this] { Play_Death_Loop(); });
  RegisterMethod("Disable_Particle_Effect", [this] { Disable_Particle_Effect(); });
  RegisterMethod("ResetAIBooleans", [this] { ResetAIBooleans(); });
}

void RestartGame_n_PlayDeathAnim::ResetGameplay() {
  Global& g = aiHandler.ctx.global;
  if (g.isRevived) {
    inputHandler.enableButton = true;
    g.isGamePlayState = true;
    g.currentAnimState = PlayerState::IDLE_1;
    return;
  }
  // A replay: reload now instead of waiting for the scheduled ReplayGame.
  if (inputHandler.IsInvoking("ReplayGame")) {
    // Cancelled first, so that the pending call cannot load the scene a second time.
    inputHandler.CancelInvoke("ReplayGame");
    inputHandler.ReplayGame();
  }
}

void RestartGame_n_PlayDeathAnim::Play_Death_Loop() { inputHandler.Is_Play_Death_Loop = true; }

void RestartGame_n_PlayDeathAnim::Disable_Particle_Effect() {
  if (inputHandler.particle) inputHandler.particle->SetActive(false);
  Invoke("ResetAIBooleans", 1.0f);
}

void RestartGame_n_PlayDeathAnim::ResetAIBooleans() {
  // Death_Animations does nothing while this is true, so no fall can start until it is cleared
  // again.
  aiHandler.ctx.statics.isGameStart = true;
  aiHandler.isShoot = false;
}

}  // namespace ir::game
