/*
 * Passes calls both ways between the menu screens and the running battle. The adapter keeps no
 * copy of battle state: it reads and writes the controllers directly, so they must outlive it. The
 * seams take requests going the other way and depend on root, which starts null; until it is set,
 * requests and queries get only the base class's handling.
 */
#include "content/screens/battle_link_adapter.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "game/battle/ai_collision.h"
#include "game/battle/ai_handler.h"
#include "game/battle/input_handler.h"
#include "game/battle/sound_manager.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/menu_system.h"
#include "game/screens/watch_video_state.h"

namespace ir::content {

void BattleLinkAdapter::UpdateMe() { ai_.UpdateMe(); }
void BattleLinkAdapter::FixedUpdateMe() { ai_.FixedUpdateMe(); }
void BattleLinkAdapter::ShowFightPopup() { ai_.ShowFightPopup(); }
void BattleLinkAdapter::SetGamePaused(bool paused) { ai_.isGamePaused = paused; }
bool BattleLinkAdapter::GamePaused() const { return ai_.isGamePaused; }
void BattleLinkAdapter::SetEnableInGameBtns(bool enabled) { ai_.enableInGameBtns = enabled; }

// Restarts the count at 3 from the caller's clock reading; the count is armed even when the scene
// has no label.
void BattleLinkAdapter::ArmCountdown(double realNow, const std::string& label) {
  ai_.resetCounter = 3;
  ai_.resetTime = realNow;
  if (ai_.countdown_lable) ai_.countdown_lable->SetText(label);
}

void BattleLinkAdapter::HideCountdownLabel() {
  if (ai_.countdown_lable) ai_.countdown_lable->gameObject().SetActive(false);
}

bool BattleLinkAdapter::isPlayerReady() const { return ai_.isPlayerReady; }
bool BattleLinkAdapter::isPlayerDie() const { return ai_.isPlayerDie; }

// Slot 3 must hold the pause button. An empty slot, a hidden parent or a non-interactable button
// all give false.
bool BattleLinkAdapter::PauseButtonAvailable() const {
  engine::Button* pause = ai_.InGameButtons[3];
  return pause && pause->gameObject().activeInHierarchy() && pause->interactable;
}

// An ID outside the list gives an empty string: with four messages, 0 to 3 return text, while -1
// and 4 do not.
std::string BattleLinkAdapter::DeathMessage() const {
  const auto& msgs = ai_.Death_Msgs;
  if (ai_.Death_Msg_ID < 0 || static_cast<size_t>(ai_.Death_Msg_ID) >= msgs.size()) return "";
  return msgs[static_cast<size_t>(ai_.Death_Msg_ID)];
}

// Switches off just the collision component, so the objects themselves stay active; null entries
// and objects without the component are skipped.
void BattleLinkAdapter::DisableAttackCollisions() {
  for (engine::Transform* t : ai_.aiObjects)
    if (t)
      if (auto* collision = t->gameObject().GetComponent<game::AICollision>()) collision->SetEnabled(false);
}

void BattleLinkAdapter::FadeBlastImpact() { ai_.FadeBlastImpact(); }

void BattleLinkAdapter::ClearWaveTexts() {
  if (ai_.waveTextHead) ai_.waveTextHead->SetText("");
  if (ai_.waveTextSubHead) ai_.waveTextSubHead->SetText("");
}

// Until the mission screen brings its fight button, the director presses it
// itself a moment after the opening popup: the button counts as shown while
// that press is pending.
bool BattleLinkAdapter::FightButtonShown() const { return !ai_.isPlayerReady && ai_.IsInvoking("OnClickFightButton"); }

// Cancelling the pending call stops the automatic press and also makes FightButtonShown return
// false.
void BattleLinkAdapter::HideFightButton() { ai_.CancelInvoke("OnClickFightButton"); }

void BattleLinkAdapter::ReviveAfterFireBallDeath() { ai_.ReviveAfterFireBallDeath(); }
void BattleLinkAdapter::ResetBombAfterRevive() { ai_.ResetBombAfterRevive(); }
void BattleLinkAdapter::ResumeAfterRevive() { ai_.ResumeAfterRevive(); }
void BattleLinkAdapter::ShowReviveShield(bool shown) {
  if (ai_.reviveShield) ai_.reviveShield->SetActive(shown);
}
void BattleLinkAdapter::HideInGameButtons() { ai_.ShowInGameButtons(false); }
void BattleLinkAdapter::Respawn_From_Death_Animations() { input_.Respawn_From_Death_Animations(); }

void BattleLinkAdapter::ResetControls() { input_.resetAll(); }
void BattleLinkAdapter::OnClickReplay() { input_.OnClickReplay(); }

// The cue is converted by number, so ScreenCue and SoundState must keep matching values;
// reordering either one changes which sound plays.
void BattleLinkAdapter::PlaySoundState(game::ScreenCue cue) {
  sound_.PlaySoundState(static_cast<game::SoundState>(static_cast<int>(cue)));
}

void BattleLinkAdapter::InGameSoundInterrupt(bool isPause) { sound_.InGameSoundInterrupt(isPause); }

void BattleLinkAdapter::StopDeathLoop() { sound_.StopDeathLoop(); }

void ScreenBattleSeams::ChangeState(game::StateID state) {
  BattleSeams::ChangeState(state);
  game::MenuSystem* fsm = root ? root->menuSystem : nullptr;
  if (!fsm) return;
  fsm->changeState(state, false);
}

// The base call comes before the checks, so it runs even when no ad is requested. Just
// "level_complete" is subject to the switch; other placements go straight to the ad manager.
void ScreenBattleSeams::RequestInterstitial(std::string_view placement) {
  BattleSeams::RequestInterstitial(placement);
  if (!root) return;
  game::IAdManager& ads = root->ads();
  // The run end's placement switch.
  if (placement == "level_complete" && !ads.AdsValues().showInterstitialAdsInPlacements.levelComplete) return;
  ads.ShowInterstitial(std::string(placement));
}

// Both root and its watchVideo must be set before the offer's own count is used; otherwise the
// base class answers.
int ScreenBattleSeams::numberOfReviveUsed() const {
  return root && root->watchVideo ? root->watchVideo->numberOfReviveUsed : BattleSeams::numberOfReviveUsed();
}

int ScreenBattleSeams::maxAdWatchCounttoRevive() const {
  return root && root->watchVideo ? root->watchVideo->maxAdWatchCounttoRevive : BattleSeams::maxAdWatchCounttoRevive();
}

// The base runs only as the fallback here, unlike in ChangeState, where it runs as well.
void ScreenBattleSeams::LoadSceneWithEnergySystem() {
  if (root)
    root->energy().LoadSceneWithEnergySystem();
  else
    BattleSeams::LoadSceneWithEnergySystem();
}

// Calls OnExit directly, without going through the state machine, and only while the results state
// is active, so a repeated request does not exit an inactive state.
void ScreenBattleSeams::CloseResultsScreen() {
  BattleSeams::CloseResultsScreen();
  if (root && root->deathMenu && root->deathMenu->IsStateActive()) root->deathMenu->OnExit();
}

// The two arguments reach only the base class; the event takes its screens from the analytics
// parameters, which must be up to date before this call.
void ScreenBattleSeams::ReportScreenShown(std::string_view currentScreen, std::string_view sourceScreen) {
  BattleSeams::ReportScreenShown(currentScreen, sourceScreen);
  if (!root) return;
  game::Analytics& analytics = root->ctx.analytics;
  analytics.flurry.SendEvent(game::EventName::Navig_Screen_Shown, analytics.params.param5.CurrentScreen(),
                             analytics.params.param6.SourceScreen());
}

}  // namespace ir::content
