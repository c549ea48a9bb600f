/*
 * Runs a battle from entry to pause. OnEnter sets up the scene for the castle in Global.levelId,
 * after which Update and FixedUpdate pass their steps on to the battle link, and every fixed step
 * also refreshes the score texts and compares the score with the stored bests. The pause button
 * and the back press share PauseSteps, while a lost focus stops the clock on its own first, since
 * it must hold the game even when the button would refuse.
 */
#include "game/screens/in_game_state.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/menu_system.h"

namespace ir::game {

InGameState::InGameState(ScreenRoot& root) : MenuState(root) { stateID = StateID::InGameMenuState; }

void InGameState::Awake() {
  MenuState::Awake();
  // The first instance to wake takes the slot; a later one does not replace it.
  if (!root().inGame) root().inGame = this;
  RegisterMethod("hideBlocker", [this] { Show(BtnBlocker, false); });
  scene().handlers().Register("InGameState.OnClickPauseGame", [this] { OnClickPauseGame(); });
  // The battle HUD's pause button is bound under the screen's id.
  scene().handlers().Register("InGameMenuState.OnClickPause", [this] { OnClickPauseGame(); });
}

DeathMenuState* InGameState::death() const { return root().deathMenu; }

void InGameState::Start() {
  Sound(ScreenCue::IN_GAME_BG);
  Global& g = ctx().global;
  g.beatenHighScoreThisGame = false;
  g.currentScore = 0;
  FtueStep(15);
  if (root().battle) root().battle->ShowFightPopup();
}

void InGameState::OnEnter() {
  MenuState::OnEnter();
  // Counterpart of the SetEnabled(false) in OnExit: the battle is stepped from Update and
  // FixedUpdate, so it must not run on while another screen is current.
  SetEnabled(true);
  FtueStep(16);
  RunEvent(EventName::Game_Start);
  isHighScoreBeatenFlurryEventCalled = false;
  Ads().HideBanner();
  Show(gamePlay, true);
  Show(inGameMenu, true);
  EnableUi(inGameMenu);
  Global& g = ctx().global;
  g.newLevelUnlocked = false;
  // All backgrounds go off first, so a level id outside 0 to 2 shows none and keeps the camera
  // colour as it was.
  for (auto* bg : ingameBG) Show(bg, false);
  if (g.levelId >= 0 && g.levelId < 3) {
    Show(ingameBG[static_cast<size_t>(g.levelId)], true);
    if (fillCamera) fillCamera->backgroundColor = kFillColors[static_cast<size_t>(g.levelId)];
  }
  Invoke("hideBlocker", 0.5f);
  if (Missions().IsHelmetUpgrade() && !isHelmChangeAnimationDone) {
    Show(helmetUpgradeParticle, true);
    Missions().ClearHelmetUpgrade();
    Sound(ScreenCue::REVIVE);
  }
  // Set on every entry, with or without the effect, so the helmet particle can start only on the
  // first entry unless the flag is reset from outside.
  isHelmChangeAnimationDone = true;
  if (root().battle && root().battle->isPlayerReady()) Missions().HideInGameMissionPopup();
}

void InGameState::OnExit() {
  MenuState::OnExit();
  SetEnabled(false);
  Show(inGameMenu, false);
}

void InGameState::Update() {
  if (root().battle) root().battle->UpdateMe();
}

void InGameState::FixedUpdate() {
  Global& g = ctx().global;
  SetNumber(currentScore, g.currentScore);
  SetNumber(currentCoin, g.currentCoin);
  UpdateHighScore();
  if (root().battle) root().battle->FixedUpdateMe();
}

// Keeps two bests apart, the overall one and one per castle. With an overall best of 500, a castle
// best of 200 and a score of 300, the first block is skipped and only the castle's best rises to
// 300.
void InGameState::UpdateHighScore() {
  Global& g = ctx().global;
  // Checked every fixed step; nearly every step beats nothing, and then no
  // batch is opened.
  const bool levelKnown = g.levelId >= 0 && g.levelId < static_cast<int32_t>(g.levelHighestScore.size());
  if (g.currentScore <= g.KESTRELST() &&
      (!levelKnown || g.levelHighestScore[static_cast<size_t>(g.levelId)] >= g.currentScore))
    return;
  // The best scores, their sealed copies and an unlock land together.
  platform::PreferenceBatch batch(g.prefs());
  if (g.currentScore > g.KESTRELST()) {
    // The event goes out at most once per entry, as OnEnter clears the flag, and needs
    // ftueEventCalled[14]; the best itself is raised either way.
    if (g.ftueEventCalled[14] && !isHighScoreBeatenFlurryEventCalled) {
      ctx().analytics.flurry.SendEvent(EventName::Progression_Highscore_Beaten, P().param5.TopScore(),
                                       P().param6.UnlockedTill(), P().param7.LocationNumber(), P().param8.RankID());
      isHighScoreBeatenFlurryEventCalled = true;
    }
    g.beatenHighScoreThisGame = true;
    g.set_KESTRELST(g.currentScore);
  }
  if (g.levelId < 0 || g.levelId >= static_cast<int32_t>(g.levelHighestScore.size())) return;
  const auto level = static_cast<size_t>(g.levelId);
  // Tested again because the early exit above also lets a score through that beat only the overall
  // best.
  if (g.levelHighestScore[level] >= g.currentScore) return;
  ctx().log.Debug(fmt::format("RAM: Update High-score for level {} to {}", g.levelId, kSealedInLog));
  g.levelHighestScore[level] = g.currentScore;
  ctx().aiHandler.preMapHighScore = std::to_string(g.currentScore);
  g.SaveLevelHighScore();
  const auto& minScores = ctx().tables.LevelSelection.minLevelScore;
  // Index k holds the score needed in castle k and the lock of castle k + 1, so a run at level 0
  // opens castle 1. Reaching the minimum exactly is enough, and the lock test keeps the unlock
  // events from repeating on later steps.
  if (level < g.levelsUnlocked.size() && !g.levelsUnlocked[level] && level < minScores.size() &&
      minScores[level] <= static_cast<float>(g.levelHighestScore[level])) {
    if (death()) death()->DisplayNewLevelUnlocked();
    ctx().analytics.flurry.SendEvent(EventName::Progression_Location_Unlocked, P().param5.TopScore(),
                                     P().param6.UnlockedTill(), P().param7.LocationNumber(), P().param8.RankID());
    g.levelsUnlocked[level] = true;
    g.SaveUnlockedLevels();
    ctx().analytics.fb.SendCastleUnlockAnalytic(g.levelId + 1);
    AIHandlerStatics& ai = ctx().aiHandler;
    if (level + 1 < ai.mapLocation.size()) ai.mapLocationUnlocked = ai.mapLocation[level + 1];
    ai.scoreRequired = fmt::format("{}", minScores[level]);
    ai.pushFlurryEventForMapUnlock = true;
  }
}

void InGameState::StopClockAndArm() {
  ctx().engine.time().SetTimeScale(0);
  if (root().battle) {
    root().battle->SetGamePaused(true);
    // The countdown gets the real-time clock, since game time stands still from here on.
    root().battle->ArmCountdown(ctx().engine.time().realtimeSinceStartup(), "");
  }
  ctx().global.isGamePaused = true;
}

bool InGameState::PauseSteps() {
  BattleLink* battle = root().battle;
  // Refuses before anything is changed, so on false the callers can simply return.
  if (!battle || !battle->PauseButtonAvailable()) return false;
  battle->SetEnableInGameBtns(false);
  StopClockAndArm();
  Sound(ScreenCue::UI_BTN);
  battle->InGameSoundInterrupt(true);
  return true;
}

void InGameState::OnClickPauseGame() {
  if (!PauseSteps()) return;
  Global& g = ctx().global;
  g.sourceScreen = "gameplay";
  g.currentScreen = "game_pause";
  g.buttonClicked = "pause";
  NavigButtonTapped();
  NavigScreenShown();
  ChangeState(StateID::PauseMenuState, false);
}

void InGameState::OnBack() {
  if (!PauseSteps()) return;
  ChangeState(StateID::PauseMenuState, true);
}

void InGameState::OnBackButtonUsed() {
  if (IgnoreInactiveBack()) return;
  BattleLink* battle = root().battle;
  if (!battle) return;
  // Before the fight, with the player not ready and the fight button still up, a back press
  // returns to the map; at any other moment it pauses.
  if (battle->isPlayerReady() || !battle->FightButtonShown()) {
    OnBack();
    return;
  }
  battle->HideFightButton();
  Missions().HideInGameMissionPopup();
  ChangeState(StateID::LevelSelectionState, false);
}

void InGameState::callOnApplicationFocus(bool isFocused) {
  Global& g = ctx().global;
  const StateID current = root().menuSystem ? root().menuSystem->CurrentStateID() : StateID::NullStateID;
  if (isFocused) {
    if (g.dontCheckStateOnInterrupt) return;
    // Regaining the focus only restores the stored gameplay flag; the clock stays stopped, as
    // nothing here restarts it.
    if (current == StateID::InGameMenuState || current == StateID::PauseMenuState) {
      g.isGamePlayState = true;
      g.SaveGamePlayState();
    }
    return;
  }
  // Stored before any other test, since the application may not come back after losing the focus.
  UpdateHighScore();
  if (!g.dontCheckStateOnInterrupt) {
    g.isGamePlayState = false;
    g.SaveGamePlayState();
  }
  BattleLink* battle = root().battle;
  if (current != StateID::InGameMenuState || !battle || !battle->isPlayerReady()) return;
  if (battle->isPlayerDie()) return;
  if (!battle->GamePaused()) {
    // The clock is stopped here as well because OnClickPauseGame does so only when the pause
    // button is available.
    StopClockAndArm();
    OnClickPauseGame();
    return;
  }
  // The battle is already paused while this screen is still current, so the pause screen opens
  // directly, without asking for the pause button and without the navigation events.
  battle->SetEnableInGameBtns(false);
  StopClockAndArm();
  Sound(ScreenCue::UI_BTN);
  ChangeState(StateID::PauseMenuState, false);
  battle->ArmCountdown(ctx().engine.time().realtimeSinceStartup(), "");
}

}  // namespace ir::game
