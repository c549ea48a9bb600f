#pragma once
#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/input_action.h"
#include "engine/particle_system.h"
#include "game/battle/battle_context.h"

namespace ir::game {

class AIHandler;
class SoundManager;

// Turns the player's presses into the hero's animation states: one action
// per action animation (a press counts again only after the animation has
// raised Enable_Button_Flag), the move input mapped onto the three controls,
// the "jump" action performing the jump-or-shield control, idle sync on
// "FIGHTER IDLE", and the hero's death and rise. Lives on the hero's object so
// that the hero's animation events reach it.
class InputHandler : public engine::Behaviour {
public:
  InputHandler(BattleContext& context, AIHandler& director) : ctx(context), aiHandler(director) {}

  BattleContext& ctx;
  AIHandler& aiHandler;
  SoundManager* sound = nullptr;

  bool enableButton = true;
  bool check_Random_anim_id = true;
  bool Is_Play_Death_Loop = false;
  engine::Animator* playerAnimator = nullptr;
  engine::GameObject* particle = nullptr;  // revive effect
  engine::Animator* particleAnimator = nullptr;
  engine::ParticleSystem* landingEffect = nullptr;
  // "MenuSystem/move" and "MenuSystem/jump"; may be null (no input asset).
  engine::InputAction* move = nullptr;
  engine::InputAction* jump = nullptr;

  void OnClickLeft();
  void OnClickRight();
  void OnClickJump();
  void OnInputMove(const engine::InputActionCallbackContext& context);
  // Plays Global.currentAnimState on the hero.
  void AnimationStates();
  void UpdateMe();
  void Death_Animations();
  void Respawn_From_Death_Animations();
  void OnClickReplay();
  void ReplayGame();
  void resetAll();
  void Enable_Button_Flag();
  void OnJumpAnimationFinish();
  void Random_Idle_Anim();

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  // Which control a press is for: 0 left, 1 right, 2 jump or shield.
  bool PressAllowed(int control) const;
  void SetState(PlayerState state);

  int moveListener_ = 0, jumpListener_ = 0;
};

}  // namespace ir::game
