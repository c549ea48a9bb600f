/*
 * Button clicks and input actions end in the same three click methods, which ask PressAllowed,
 * store the wanted state in ctx.global.currentAnimState and play it on the hero's animator.
 * SetState then closes enableButton, and further presses are dropped until an animation event or a
 * reset opens it again. Death_Animations turns the director's Death_Anim_ID into a fall and leaves
 * Respawn_From_Death_Anim_ID behind, from which Respawn_From_Death_Animations later picks the
 * matching rise. Both ids use -1 for nothing pending, so each is acted on once.
 */
#include "game/battle/input_handler.h"

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "game/battle/ai_handler.h"
#include "game/battle/animation_states.h"
#include "game/battle/sound_manager.h"
#include "game/battle/tutorial_controller.h"

namespace ir::game {

void InputHandler::Awake() {
  RegisterMethod("Enable_Button_Flag", [this] { Enable_Button_Flag(); });
  RegisterMethod("OnJumpAnimationFinish", [this] { OnJumpAnimationFinish(); });
  RegisterMethod("Random_Idle_Anim", [this] { Random_Idle_Anim(); });
  // OnClickReplay schedules this method by its name, and the rise's end looks for the same name to
  // cancel it, so the strings must stay equal.
  RegisterMethod("ReplayGame", [this] { ReplayGame(); });
  auto& h = scene().handlers();
  h.Register("InputHandler.OnClickLeft", [this] { OnClickLeft(); });
  h.Register("InputHandler.OnClickRight", [this] { OnClickRight(); });
  h.Register("InputHandler.OnClickJump", [this] { OnClickJump(); });
  h.Register("InputHandler.OnClickReplay", [this] { OnClickReplay(); });
  // The returned id is kept because OnDestroy needs it to remove this listener, whose lambda holds
  // a pointer to this object; 0 means none was added.
  if (move) moveListener_ = move->AddPerformed([this](const engine::InputActionCallbackContext& c) { OnInputMove(c); });
  if (jump) jumpListener_ = jump->AddPerformed([this](const engine::InputActionCallbackContext&) { OnClickJump(); });
}

void InputHandler::OnDestroy() {
  // The input asset outlives the scene: leave no listener behind.
  if (move && moveListener_) move->Remove(moveListener_);
  if (jump && jumpListener_) jump->Remove(jumpListener_);
  moveListener_ = jumpListener_ = 0;
}

void InputHandler::Start() {
  // The scene-load step of a run.
  enableButton = true;
  check_Random_anim_id = true;
  Is_Play_Death_Loop = false;
  ctx.global.Respawn_From_Death_Anim_ID = -1;
  aiHandler.Death_Anim_ID = -1;
  aiHandler.Reset_GamePlay();
  aiHandler.Reset_All_Arrows_Up_Down();
}

// Keys and the move input pass through here too, so a greyed or hidden on-screen button blocks its
// key as well. The index is not range-checked: callers pass 0 to 2.
bool InputHandler::PressAllowed(int control) const {
  if (!enableButton || !aiHandler.enableInGameBtns) return false;
  engine::Button* b = aiHandler.InGameButtons[static_cast<size_t>(control)];
  return b && b->isActiveAndEnabled() && b->interactable;
}

void InputHandler::SetState(PlayerState state) {
  // Stored first, because AnimationStates reads the state to play from the global.
  ctx.global.currentAnimState = state;
  AnimationStates();
  enableButton = false;
}

void InputHandler::OnClickLeft() {
  if (!PressAllowed(0)) return;
  if (sound) sound->PlaySoundState(SoundState::SHIELD_BTN);
  check_Random_anim_id = false;
  // Pressing the control whose state is already held still plays the sound, but neither restarts
  // the animation nor closes the input.
  if (ctx.global.currentAnimState != PlayerState::LEFT_BLOCK) {
    if (aiHandler.tutorial) aiHandler.tutorial->OnPressLeft();  // tutorial hook
    SetState(PlayerState::LEFT_BLOCK);
  }
}

void InputHandler::OnClickRight() {
  if (!PressAllowed(1)) return;
  if (sound) sound->PlaySoundState(SoundState::SHIELD_BTN);
  check_Random_anim_id = false;
  if (ctx.global.currentAnimState != PlayerState::RIGHT_BLOCK) {
    if (aiHandler.tutorial) aiHandler.tutorial->OnPressRight();  // tutorial hook
    SetState(PlayerState::RIGHT_BLOCK);
  }
}

void InputHandler::OnClickJump() {
  if (!PressAllowed(2)) return;
  if (sound) sound->PlaySoundState(SoundState::JUMP);
  check_Random_anim_id = false;
  // This relies on the order of the attack kinds: numbers below kRightBomb get the plain jump,
  // kRightBomb and above the overhead shield. A new kind's number therefore decides its answer.
  PlayerState want = aiHandler.currentAINumber < kRightBomb ? PlayerState::JUMP : PlayerState::JUMP_BLOCK;
  if (ctx.global.currentAnimState != want) {
    if (aiHandler.tutorial) aiHandler.tutorial->OnPressJump();  // tutorial hook
    SetState(want);
  }
}

void InputHandler::OnInputMove(const engine::InputActionCallbackContext& context) {
  engine::Vector2 v = context.ReadValueVector2();
  // 0.01 is the square of 0.1, so shorter vectors are ignored, including the zero vector of a
  // released stick.
  if (v.sqrMagnitude() < 0.01f) return;
  // Up wins over sideways: (-0.7, 0.7) jumps, (-0.7, -0.7) blocks left, and straight down does
  // nothing.
  if (v.y > 0)
    OnClickJump();
  else if (v.x < 0)
    OnClickLeft();
  else if (v.x > 0)
    OnClickRight();
}

void InputHandler::AnimationStates() {
  if (!playerAnimator) return;
  game::AnimationStates(*playerAnimator, ctx.global.currentAnimState, ctx.tables.AIHandler, aiHandler.difficulty_ID);
}

void InputHandler::UpdateMe() {
  // Without this return to idle, a second press of the same control would look like a state
  // already held and be ignored.
  if (playerAnimator && playerAnimator->IsCurrentState("Base Layer.FIGHTER IDLE"))
    ctx.global.currentAnimState = PlayerState::IDLE_1;
}

void InputHandler::Death_Animations() {
  int id = aiHandler.Death_Anim_ID;
  if (ctx.statics.isGameStart || id < 0 || id > 5) return;
  static constexpr PlayerState kDeath[6] = {PlayerState::RIGHT_UP_HIT,  PlayerState::LEFT_UP_HIT,
                                            PlayerState::DOWN_HIT,      PlayerState::FIRE_BALL_HIT,
                                            PlayerState::FIRE_BALL_HIT, PlayerState::FIRE_BALL_HIT};
  // The rise id stored for each death id. Death 1 plays LEFT_UP_HIT and stores 1, which rises with
  // LEFT_HIT_TO_IDLE; death 4 plays FIRE_BALL_HIT and stores 5, which rises with DOWN_HIT_TO_IDLE.
  static constexpr int kRise[6] = {0, 1, 2, 5, 5, 5};
  PlayerState s = kDeath[id];
  if (ctx.global.currentAnimState != s) {
    ctx.global.currentAnimState = s;
    AnimationStates();
  }
  ctx.global.Respawn_From_Death_Anim_ID = kRise[id];
  // Consumed here, so calls in later frames return at the range test above.
  aiHandler.Death_Anim_ID = -1;
}

void InputHandler::Respawn_From_Death_Animations() {
  aiHandler.EnableInGameButtons(true);
  Global& g = ctx.global;
  if (g.Respawn_From_Death_Anim_ID != -1 && g.isRevived && particle) {
    particle->SetActive(true);
    if (particleAnimator) particleAnimator->SetTrigger("ParticleTrigger");
  }
  PlayerState rise;
  switch (g.Respawn_From_Death_Anim_ID) {
    case 0: rise = PlayerState::RIGHT_HIT_TO_IDLE; break;
    case 1: rise = PlayerState::LEFT_HIT_TO_IDLE; break;
    case 2:
    case 3:
    case 4:
    case 5: rise = PlayerState::DOWN_HIT_TO_IDLE; break;
    // With no fall recorded there is no rise to play, so the scene load is requested at once.
    default:
      engine().log().Debug("Default");
      g.Respawn_From_Death_Anim_ID = -1;
      g.SaveRespawnFromDeathPrefs();
      ctx.seams.LoadSceneWithEnergySystem();
      return;
  }
  if (g.currentAnimState != rise) {
    g.currentAnimState = rise;
    AnimationStates();
  }
  g.Respawn_From_Death_Anim_ID = -1;
  g.SaveRespawnFromDeathPrefs();
}

void InputHandler::OnClickReplay() {
  ctx.global.currentScore = 0;
  enableButton = true;
  check_Random_anim_id = true;
  aiHandler.Death_Anim_ID = -1;
  aiHandler.Reset_GamePlay();
  // Must be cleared before the rise is played: it keeps the revive effect hidden and makes
  // ResetGameplay take its reload branch.
  ctx.global.isRevived = false;
  Respawn_From_Death_Animations();
  ctx.seams.CloseResultsScreen();
  // The 1.5 seconds are the longest wait; when the rise's end event comes sooner, ResetGameplay
  // cancels this call and reloads at once.
  Invoke("ReplayGame", 1.5f);
}

void InputHandler::ReplayGame() { ctx.seams.LoadSceneWithEnergySystem(); }

void InputHandler::resetAll() {
  ctx.global.currentScore = 0;
  enableButton = true;
  check_Random_anim_id = true;
  aiHandler.Death_Anim_ID = -1;
  aiHandler.ResetAllGameData();
  aiHandler.resetAndDisableArrow();
  ctx.global.isRevived = false;
}

void InputHandler::Enable_Button_Flag() {
  enableButton = true;
  check_Random_anim_id = true;
}

void InputHandler::OnJumpAnimationFinish() {
  if (landingEffect) {
    landingEffect->gameObject().SetActive(true);
    landingEffect->Play();
  }
}

void InputHandler::Random_Idle_Anim() {
  if (!playerAnimator) return;
  static constexpr float kBlend[3] = {0.0f, 0.5f, 1.0f};
  // The upper bound of Range is exclusive, giving index 0 to 2. The blend is set before the
  // trigger so that the idle starts with the chosen variant.
  playerAnimator->SetFloat("IdleBlendID", kBlend[ctx.random.Range(0, 3)]);
  playerAnimator->SetTrigger("Idle");
}

}  // namespace ir::game
