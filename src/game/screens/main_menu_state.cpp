/*
 * Runs the title screen. Awake binds the click handlers by name; most of them play a cue, and they
 * then record analytics, hand over to another state or call the play services or rating code.
 * OnEnter and OnExit switch the active flag, the panel, the background and the enabled flag as a
 * pair, so a change to one needs its counterpart in the other. A coroutine on the scene root times
 * the no-internet popup, and its stored handle tells whether a wait is still pending.
 */
#include "game/screens/main_menu_state.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"

namespace ir::game {

MainMenuState::MainMenuState(ScreenRoot& root) : MenuState(root) {
  // The machine's initial entry: current without being entered, so its
  // first-enable work runs at every scene start.
  SetEnabled(true);
}

void MainMenuState::Awake() {
  // The base registers resetExitValue and DisableNoInternetPopup, the names that ExitDoublePress
  // and NoInternetNotice later pass to Invoke.
  MenuState::Awake();
  // The first instance to wake takes the root's slot; a later one leaves it alone.
  if (!root().mainMenu) root().mainMenu = this;
  auto& h = scene().handlers();
  h.Register("MainMenuState.OnClickStartGame", [this] { OnClickStartGame(); });
  h.Register("MainMenuState.OnClickIntentShare", [this] { OnClickIntentShare(); });
  h.Register("MainMenuState.OnClickLeaderboardButton", [this] { OnClickLeaderboardButton(); });
  h.Register("MainMenuState.OnClickAchievementButton", [this] { OnClickAchievementButton(); });
  h.Register("MainMenuState.OnClickMoreGame", [this] { OnClickMoreGame(); });
  h.Register("MainMenuState.OnClickStoreButton", [this] { OnClickStoreButton(); });
  h.Register("MainMenuState.OnClickSoundButton", [this] { OnClickSoundButton(); });
  RegisterMethod("ShowNoInternetConnectionPopup", [this] { ShowNoInternetConnectionPopup(); });
}

void MainMenuState::Start() {
  ctx().log.Debug("Start");
  Global& g = ctx().global;
  // Clearing the flag here keeps a later Start from sending the two launch records again while it
  // stays false.
  if (g.gameLaunched) {
    g.gameLaunched = false;
    // Missing entries of the price table read as empty texts already.
    ctx().analytics.flurry.SendFlurryData(FlurryRecord::GAME_LAUNCH);
    ctx().analytics.flurry.SendFlurryData(FlurryRecord::GAMELOAD_START_SESSION);
  }
  // highScore is the object and HighScore its text, two members that differ only in case. A best
  // of 0 or less hides the object; a best of 1 is written as "1".
  const int32_t best = g.KESTRELST();
  if (best <= 0)
    Show(highScore, false);
  else
    SetText(HighScore, std::to_string(best));
}

void MainMenuState::OnEnter() {
  SetIsStateActive(true);
  SetEnabled(true);
  Global& g = ctx().global;
  if (!g.ftueEventCalled[1]) {
    Online();
    auto& p = P();
    ctx().analytics.flurry.ReportFtueStep(1, p.param5.DeviceName(), p.param6.SystemMemorySize(),
                                          p.param7.ScreenResolutionX(), p.param8.ScreenResolutionY(),
                                          p.param9.OSVersion(), p.param10.NetworkType());
  }
  // Applies the stored sound setting to the listener before the menu music cue below is requested.
  checkSound();
  Show(mainMenu, true);
  Show(menuBG, true);
  EnableUi(mainMenu);
  Sound(ScreenCue::MENU_BG);
  if (ctx().social) ctx().social->CheckFBButtonStatus();
}

void MainMenuState::OnExit() {
  // From here on IgnoreInactiveBack swallows back presses meant for this screen.
  SetIsStateActive(false);
  Show(mainMenu, false);
  Show(menuBG, false);
  SetEnabled(false);
}

void MainMenuState::OnClickStartGame() {
  Global& g = ctx().global;
  if (!g.isMenuButtonsClickable) return;
  Sound(ScreenCue::PLAY_BTN);
  FtueStep(6);
  // The screen and button names are set before the two navigation events, which report the current
  // screen, the source screen and the button. ChangeState comes last, so both events go out while
  // this state is still the current one.
  g.sourceScreen = "mainscreen";
  g.currentScreen = "locationselect";
  g.buttonClicked = "mainscreen_play";
  NavigScreenShown();
  NavigButtonTapped();
  ChangeState(StateID::LevelSelectionState, false);
}

void MainMenuState::OnClickIntentShare() {
  Global& g = ctx().global;
  if (!g.isMenuButtonsClickable) return;
  Sound(ScreenCue::UI_BTN);
  g.ShareText = "My high score in Iron Rampart is " + std::to_string(g.KESTRELST()) + ". Can you beat it?";
  root().rating().OniOSMediaSharingClick();
}

void MainMenuState::OnClickLeaderboardButton() {
  Sound(ScreenCue::UI_BTN);
  if (Online())
    root().playServices().DisplayLeaderboard();
  else
    NoInternetNotice("mainscreen");
}

void MainMenuState::OnClickAchievementButton() {
  Sound(ScreenCue::UI_BTN);
  if (Online())
    root().playServices().DisplayAchievement();
  else
    NoInternetNotice("mainscreen");
}

void MainMenuState::OnClickMoreGame() {
  if (!Online()) NoInternetNotice("mainscreen");
  Sound(ScreenCue::UI_BTN);
}

void MainMenuState::OnClickStoreButton() {
  // Sampled once, so the notice and the state change below can't disagree if the connection
  // changes in between.
  const bool online = Online();
  if (!online) NoInternetNotice("mainscreen");
  Sound(ScreenCue::UI_BTN);
  // The store screen needs the store: offline the notice is all.
  if (online) ChangeState(StateID::StoreMenuState, false);
}

void MainMenuState::OnClickSoundButton() {
  // ToggleSound returns true only when sound has just been switched on, so the menu music is
  // requested again then and not on switching off.
  if (ToggleSound()) Sound(ScreenCue::MENU_BG);
}

void MainMenuState::ShowNoInternetConnectionPopup() {
  // Stops the earlier wait so it can't hide the popup too soon: started at 10.0 and again at 11.5,
  // the popup stays until just after 13.5 instead of 12.0.
  if (NoInternetSequenceRunning()) root().StopCoroutine(noInternetRoutine_);
  noInternetRoutine_ = root().StartCoroutine(NoInternetSequence());
}

bool MainMenuState::NoInternetSequenceRunning() const {
  // Id 0 means no wait was ever started. A finished wait leaves its handle behind, so the
  // scheduler has to be asked as well.
  return noInternetRoutine_.id != 0 && engine().scheduler().IsRunning(noInternetRoutine_);
}

engine::Coroutine MainMenuState::NoInternetSequence() {
  Show(noInternetPopup_, true);
  const double until = engine().time().realtimeSinceStartup() + 2.0;
  while (true) {
    co_await engine::EndOfFrame();
    if (engine().time().realtimeSinceStartup() > until) {
      Show(noInternetPopup_, false);
      co_return;
    }
  }
}

// Also ends the timed wait, which the base version knows nothing about. The base registers a call
// to this virtual method, so a delayed hide from NoInternetNotice lands here too.
void MainMenuState::DisableNoInternetPopup() {
  if (!Shown(noInternetPopup_)) return;
  Show(noInternetPopup_, false);
  if (NoInternetSequenceRunning()) root().StopCoroutine(noInternetRoutine_);
}

void MainMenuState::OnBackButtonUsed() {
  if (IgnoreInactiveBack()) return;
  // An open daily reward popup uses up the press: it closes and the UI goes back to levelScreen.
  // The exit count starts only on a press with no popup.
  if (Shown(dailyRewardPopUp)) {
    Show(dailyRewardPopUp, false);
    EnableUi(levelScreen);
    return;
  }
  ExitDoublePress(false);
}

}  // namespace ir::game
