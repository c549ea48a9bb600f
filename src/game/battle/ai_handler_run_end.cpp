// The director's share of a run's end and of a revive: the death, the choice
// between the revive offer and the results, the blast marks and their fading,
// and putting the battle back for a revived hero. The rest of AIHandler is in
// ai_handler.cpp and ai_handler_contacts.cpp.
#include "game/battle/ai_handler.h"
#include "game/battle/battle_fx.h"
#include "game/battle/dragon.h"
#include "game/battle/input_handler.h"
#include "game/battle/sound_manager.h"
#include "game/battle/tutorial_controller.h"

namespace ir::game {

// ---------------------------------------------------------------------------
// Run end

void AIHandler::GameOver(int deathType) {
  ctx.seams.RequestInterstitial("level_complete");
  // Dragon hook: point a present dragon at the far side before it leaves.
  if (dragonController) dragonController->SendAwayAfterHeroDeath();
  // This has to come after SendAwayAfterHeroDeath(), which does nothing once isDragonGoing is set.
  // spawnDragon stays true here, and ReturnAfterRevive() relies on that to tell a dragon driven
  // off by the hero's death from one that is no longer in the battle.
  if (spawnDragon && !isDragonGoing) {
    isDragonGoing = true;
    if (dragonHealthBarParent) dragonHealthBarParent->SetActive(false);
    if (dragonAnimator) dragonAnimator->SetTrigger("DragonGoing");
  }
  isPlayerDie = true;
  // An out-of-range type is pulled to the nearest end, so 7 becomes 5 and -1 becomes 0. The result
  // indexes DeathTypeSTR and is kept as Death_Anim_ID.
  int type = std::clamp(deathType, 0, 5);
  ctx.statics.DeathType = std::string(DeathTypeSTR[static_cast<size_t>(type)]);
  if (!Death_Msgs.empty()) {
    Death_Msg_ID = ctx.random.Range(0, static_cast<int>(Death_Msgs.size()));
    if (Death_Label) Death_Label->SetText(Death_Msgs[static_cast<size_t>(Death_Msg_ID)]);
  }
  if (sound) sound->PlaySoundState(SoundState::GAME_OVER);
  ctx.statics.isGameStart = false;
  Death_Anim_ID = type;
  ctx.trace.Event("death", {{"type", type},
                            {"name", DeathTypeSTR[static_cast<size_t>(type)]},
                            {"score", Total_Enemies_Killed},
                            {"wave", waveNumber}});
  if (inputHandler) inputHandler->Death_Animations();
  EnableInGameButtons(false);
  // The next screen is chosen 1.5 seconds later, with the in-game buttons already disabled.
  Invoke("Invoke_Death_State", 1.5f);
}

// Chooses between the revive offer and the results. The offer needs a network, a revive count
// within the allowance and a high enough score; when one of these fails, control falls through to
// GoToDeathMenu().
void AIHandler::Invoke_Death_State() {
  Global& g = ctx.global;
  if (ctx.reachability.Current() != platform::NetworkReachability::NotReachable) {
    // The bar is 9 while deathCounter is 0 and 5 afterwards: a score of 6 goes straight to the
    // results in the first case and gets the offer in the second.
    g.minimumScoreForReviveMenu = g.deathCounter() > 0 ? 5 : 9;
    if (ctx.seams.numberOfReviveUsed() <= ctx.seams.maxAdWatchCounttoRevive() &&
        g.currentScore >= g.minimumScoreForReviveMenu) {
      // Counts offers opened, since it rises before any video has been played.
      g.videoAdWatchedCounter += 1;
      ctx.seams.ChangeState(StateID::WatchVideoState);
      return;
    }
  } else {
    g.sourceScreen = "gameplay";
    g.currentScreen = "game_over";
    ctx.seams.ReportScreenShown("game_over", "gameplay");
  }
  GoToDeathMenu();
}

void AIHandler::GoToDeathMenu() {
  ShowInGameButtons(false);
  ctx.seams.ChangeState(StateID::DeathMenuState);
}

// Only castles 1 and 2 have a mark, and levelId is used directly as the index into blastImpact.
// Castle 1 also hides the mark of castle 2.
void AIHandler::BlastImpact() {
  int castle = ctx.global.levelId;
  if (castle == 1) {
    if (blastImpact[2].root) blastImpact[2].root->SetActive(false);
  }
  if (castle != 1 && castle != 2) return;
  const BlastImpactMark& m = blastImpact[static_cast<size_t>(castle)];
  if (m.root) m.root->SetActive(true);
  // FadeScorch() starts from the same 0.8; if only one of the two changes, the overlay jumps when
  // the fade begins.
  if (m.overlay) m.overlay->color.a = 0.8f;
  if (m.sprite) m.sprite->color.a = castle == 1 ? 0.94f : 0.58f;
}

void AIHandler::ReviveAfterFireBallDeath() {
  // Dragon hook: the dragon controller brings back a dragon the death sent
  // away (side, hover point, fly-in clip, the hits it had left).
  if (dragonController) {
    dragonController->ReturnAfterRevive();
    return;
  }
  // Without a dragon controller the director does the return itself, and only if a dragon has been
  // spawned at least once.
  if (dragonSpawnCounter <= 0 || !dragon) return;
  isDragonGoing = false;
  bool right = ctx.random.Range(0, 2) == 0;
  engine::Vector3 p = dragon->transform().localPosition();
  dragon->transform().SetLocalPosition(engine::Vector3{right ? 13.0f : -13.0f, p.y, p.z});
  // The sign of the horizontal scale turns the dragon inward: from x = 13 it is mirrored, from x =
  // -13 it is not.
  dragon->transform().SetLocalScale({right ? -dragonScale : dragonScale, dragonScale});
  spawnRight = right;
  spawnLeft = !right;
  moveDragon = true;
  dragon->SetActive(true);
  if (dragonAnimator) {
    dragonAnimator->SetEnabled(true);
    dragonAnimator->Rebind();
  }
  if (dragonHealthBarParent) dragonHealthBarParent->SetActive(true);
}

void AIHandler::ResetBombAfterRevive() {
  for (int i : {4, 5}) {
    if (aiObjects[static_cast<size_t>(i)])
      aiObjects[static_cast<size_t>(i)]->SetLocalPosition(aiObjectResetPos[static_cast<size_t>(i)]);
  }
  if (bomb_RT_Animator) bomb_RT_Animator->Rebind();
  if (bomb_LT_Animator) bomb_LT_Animator->Rebind();
  if (towerRightCollider) towerRightCollider->SetEnabled(true);
  if (towerLeftCollider) towerLeftCollider->SetEnabled(true);
}

void AIHandler::ResumeAfterRevive() {
  isPlayerDie = false;
  ctx.global.isRevived = true;
  wait_For_Wave = true;
  // Restarts the gap before the next wave from the moment of the revive, so the time spent dead
  // does not count towards it.
  time_gap_counter = Now();
  if (waveTextHead) waveTextHead->SetText("You're back?");
  if (waveTextSubHead) waveTextSubHead->SetText("*giggles*");
  if (ctx.trace.Enabled()) ctx.trace.Event("revive", {{"wave", waveNumber}, {"score", Total_Enemies_Killed}});
}

void AIHandler::FadeBlastImpact() {
  int castle = ctx.global.levelId;
  if (castle != 1 && castle != 2) return;
  StartCoroutine(FadeScorch(blastImpact[static_cast<size_t>(castle)]));
}

// The mark is taken by value, so the coroutine keeps its own copy of the pointers across its
// waits. The objects behind them must live until the fade ends.
engine::Coroutine AIHandler::FadeScorch(BlastImpactMark mark) {
  float alpha = 0.8f;
  while (alpha > 0) {
    // From 0.8 in steps of 0.02 the fade takes about 40 passes, at least 0.4 seconds in all. The
    // max keeps the last step from going below zero.
    alpha = std::max(0.0f, alpha - 0.02f);
    if (mark.overlay) mark.overlay->color.a = alpha;
    // The sprite may start fainter than the overlay, and the min keeps it from brightening: at
    // 0.58 it holds still until alpha has dropped below that, while at 0.94 it falls to 0.78 on
    // the first pass.
    if (mark.sprite) mark.sprite->color.a = std::min(mark.sprite->color.a, alpha);
    co_await engine::WaitForSeconds(0.01f);
  }
  if (mark.root) mark.root->SetActive(false);
}

}  // namespace ir::game
