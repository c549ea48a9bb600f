/*
 * Stops the game clock on entry, shows the run's coins and score, and leaves by resume, retry or
 * home. Resume and the back press arm the battle's countdown and change to InGameMenuState, while
 * home clears the run's score and changes to LevelSelectionState. Retry changes no state: it
 * blocks the buttons, schedules the loading screen and has the energy system load the scene.
 * Buttons reach these methods through handlers that Awake registers by name.
 */
#include "game/screens/pause_menu_state.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "game/screens/in_game_state.h"

namespace ir::game {

PauseMenuState::PauseMenuState(ScreenRoot& root) : MenuState(root) { stateID = StateID::PauseMenuState; }

void PauseMenuState::Awake() {
  MenuState::Awake();
  if (!root().pauseMenu) root().pauseMenu = this;
  // OnClickRetryGame invokes this by name after a delay, so both strings must match.
  RegisterMethod("ShowLoadingScreen", [this] { Show(loadingScreen, true); });
  RegisterMethod("InvokeStateChange", [this] { ChangeState(StateID::LevelSelectionState, false); });
  auto& h = scene().handlers();
  h.Register("PauseMenuState.OnClickResumeButton", [this] { OnClickResumeButton(); });
  h.Register("PauseMenuState.OnClickRetryGame", [this] { OnClickRetryGame(); });
  h.Register("PauseMenuState.onClickHome", [this] { onClickHome(); });
  h.Register("PauseMenuState.OnClickSoundButton", [this] { OnClickSoundButton(); });
  h.Register("PauseMenuState.OnClickSettingsButton", [this] { OnClickSettingsButton(); });
}

void PauseMenuState::OnEnter() {
  SetIsStateActive(true);
  RunEvent(EventName::Game_Pause, P().param9.CurrentWave());
  Global& g = ctx().global;
  SetText(currentCoin, std::to_string(g.currentCoin));
  SetText(currentScore, std::to_string(g.currentScore));
  // The scale belongs to the engine and outlasts this screen. Retry and home set it back to 1
  // themselves; the resume path here only arms the countdown and leaves the scale alone.
  ctx().engine.time().SetTimeScale(0);
  Show(inGameMenu, false);
  Show(pauseMenu, true);
  EnableUi(pauseMenu);
  const bool energy = g.isEnergyEnabled();
  if (energy) Energy().ShowEnergyHUD(true);
  SetEnabled(true);
  g.isGamePaused = true;
  checkSound();
  if (!Missions().AnyItemUnlocked()) Missions().ShowInGameMissionPopup(StateID::PauseMenuState, -1);
  if (energy) {
    Energy().RefreshEnergyDisplay();
    Energy().SetVideoAdsButton();
    // At or above the table's maximum no points regenerate, so the time bar is hidden.
    if (Energy().EnergyPoints() >= ctx().tables.EnergySystem.maxRegeneratingEnergyPoints) Energy().ShowEPTimeBar(false);
    // With an item unlocked the HUD shows what is left after the current mission's points: 12
    // points and a mission of 5 show 7.
    if (Missions().AnyItemUnlocked())
      Energy().SetHUDEPText(Energy().EnergyPoints() - Missions().GetCurrentMissionEnergyPoints());
  }
}

void PauseMenuState::OnExit() {
  SetIsStateActive(false);
  Show(pauseMenu, false);
  if (ctx().global.isEnergyEnabled()) Energy().ShowEnergyHUD(false);
  ResetInGameMissionPopup();
  SetEnabled(false);
  if (Missions().AnyItemUnlocked())
    Energy().SetHUDEPText(Energy().EnergyPoints() - Missions().GetCurrentMissionEnergyPoints());
}

void PauseMenuState::ResetInGameMissionPopup() {
  // An index of -1, the value at process start, means there is no mission to tick.
  const int index = ctx().statics.pauseMissionIndex;
  if (Missions().AnyItemUnlocked() && index != -1) Missions().ShowInGameMissionTick(index);
}

void PauseMenuState::ArmResume() {
  ctx().global.isGamePaused = false;
  // The countdown starts from real time because on the resume path the scaled clock still stands
  // at 0.
  if (root().battle) root().battle->ArmCountdown(ctx().engine.time().realtimeSinceStartup(), "3");
}

void PauseMenuState::OnClickResumeButton() {
  Missions().HideInGameMissionPopup();
  Global& g = ctx().global;
  g.currentScreen = "game_pause";
  g.buttonClicked = "pause_resume";
  NavigButtonTapped();
  Sound(ScreenCue::UI_BTN);
  ArmResume();
  ChangeState(StateID::InGameMenuState, false);
  ResetInGameMissionPopup();
}

void PauseMenuState::OnBack() {
  // An open energy popup takes the back press: only the popup closes, and the game stays paused.
  if (Energy().EnergyPopupShown()) {
    Energy().SetPlusButtonEnabled(true);
    Energy().CloseEnergyPopup();
    return;
  }
  ArmResume();
  Sound(ScreenCue::UI_BTN);
  ChangeState(StateID::InGameMenuState, false);
}

void PauseMenuState::OnBackButtonUsed() {
  if (IgnoreInactiveBack()) return;
  // Retry raises the blocker while the scene load is pending. A back press in that time would
  // otherwise arm the countdown and change the state in the middle of the retry.
  if (Shown(buttonBlocker)) return;
  OnBack();
}

void PauseMenuState::OnClickRetryGame() {
  if (Ads().AdsValues().showInterstitialAdsInPlacements.retryOnPauseMenu) Ads().ShowInterstitial("retry_on_pause_menu");
  Sound(ScreenCue::UI_BTN);
  Global& g = ctx().global;
  // When the energy check fails, the retry ends here, before the clock, the run flags or the scene
  // are touched, so the player stays in the pause menu. The interstitial request and the button
  // sound have already happened by then.
  if (g.isEnergyEnabled() && !Energy().CheckEnergyPoints()) return;
  g.sourceScreen = "game_pause";
  ctx().analytics.flurry.ReportFtueStep(28, P().param5.SourceScreen());
  ctx().analytics.flurry.SendEvent(EventName::Game_Restart, P().param5.TopScore(), P().param6.UnlockedTill(),
                                   P().param7.LocationNumber(), P().param8.CurrentScore(), P().param9.SourceScreen());
  g.currentScreen = "game_pause";
  g.buttonClicked = "pause_retry";
  NavigButtonTapped();
  ctx().engine.time().SetTimeScale(1);
  g.Respawn_From_Death_Anim_ID = -1;
  g.isGamePlayState = true;
  g.SaveGamePrefs();
  ctx().aiHandler.isGameStart = false;
  BattleLink* battle = root().battle;
  if (battle) battle->ArmCountdown(ctx().engine.time().realtimeSinceStartup(), "3");
  g.isGamePaused = false;
  if (battle) {
    battle->HideCountdownLabel();
    battle->ResetControls();
  }
  Show(buttonBlocker, true);
  // The name is the one registered in Awake; the loading screen follows 0.4 after the blocker goes
  // up.
  Invoke("ShowLoadingScreen", 0.4f);
  Energy().LoadSceneWithEnergySystem();
}

void PauseMenuState::onClickHome() {
  if (Ads().AdsValues().showInterstitialAdsInPlacements.homeOnPauseMenu) Ads().ShowInterstitial("home_on_pause_menu");
  Missions().HideInGameMissionPopup();
  Global& g = ctx().global;
  g.currentScreen = "game_pause";
  g.buttonClicked = "pause_home";
  NavigButtonTapped();
  Show(gamePlay, false);
  Show(inGameMenu, false);
  g.currentScore = 0;
  ctx().engine.time().SetTimeScale(1);
  BattleLink* battle = root().battle;
  if (battle) battle->ClearWaveTexts();
  // Besides arming the countdown this clears isGamePaused, which home needs as much as resume
  // does.
  ArmResume();
  Sound(ScreenCue::UI_BTN);
  if (battle) battle->ResetControls();
  ChangeState(StateID::LevelSelectionState, false);
  if (fillCamera) fillCamera->backgroundColor = InGameState::kFillColors[0];
}

void PauseMenuState::OnClickSoundButton() {
  Global& g = ctx().global;
  const bool on = ToggleSound();
  // The background cue is started only when the toggle has just turned the sound on.
  if (on) Sound(ScreenCue::IN_GAME_BG);
  g.currentScreen = "game_pause";
  g.buttonClicked = on ? "pause_unmute" : "pause_mute";
  NavigButtonTapped();
}

}  // namespace ir::game
