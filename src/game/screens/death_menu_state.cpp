/*
 * Runs the results screen from the end of a run to the player's next choice. OnEnter saves and
 * reports the run and opens the first panel; each popup's click then leads to the next until
 * ShowDeathMenu gives the focus to the results panel. The missions' unlock and rank flags and
 * isLevelUnlocked steer that chain, and runEndCounted keeps a second entry from counting the run
 * again. From the panel the player replays through a delayed call, goes to the castle map or opens
 * the store. The battle link may be null, so each use of it is checked.
 */
#include "game/screens/death_menu_state.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/progression/achievement_manager.h"
#include "game/screens/in_game_state.h"
#include "game/screens/level_selection.h"
#include "game/screens/menu_system.h"
#include "game/screens/pause_menu_state.h"
#include "game/screens/watch_video_state.h"
#include "platform/date_time_text.h"

namespace ir::game {

// The results screen keeps its day in the shared stored date-time text.
using platform::DateTimeText;

DeathMenuState::DeathMenuState(ScreenRoot& root) : MenuState(root) { stateID = StateID::DeathMenuState; }

void DeathMenuState::Awake() {
  MenuState::Awake();
  if (!root().deathMenu) root().deathMenu = this;
  // The name must stay equal to the string OnClickReplayGame passes to Invoke, which finds the
  // method by it.
  RegisterMethod("LoadGamePlayAfterEPEffect", [this] { LoadGamePlayAfterEPEffect(); });
  auto& h = scene().handlers();
  h.Register("DeathMenuState.OnClickReplayGame", [this] { OnClickReplayGame(); });
  h.Register("DeathMenuState.onClickHome", [this] { onClickHome(); });
  h.Register("DeathMenuState.OnClickIntentShare", [this] { OnClickIntentShare(); });
  h.Register("DeathMenuState.OnClickLeaderboardButton", [this] { OnClickLeaderboardButton(); });
  h.Register("DeathMenuState.OnClickAchievementButton", [this] { OnClickAchievementButton(); });
  h.Register("DeathMenuState.OnClickGooglePlayBtn", [this] { OnClickGooglePlayBtn(); });
  h.Register("DeathMenuState.OnClickMoreGame", [this] { OnClickMoreGame(); });
  h.Register("DeathMenuState.OnClickStoreButton", [this] { OnClickStoreButton(); });
  h.Register("DeathMenuState.OnClickSoundButton", [this] { OnClickSoundButton(); });
  h.Register("DeathMenuState.OnClickCollectiblePopup", [this] { OnClickCollectiblePopup(); });
  h.Register("DeathMenuState.OnClickLevelUnlockedPopup", [this] { OnClickLevelUnlockedPopup(); });
}

void DeathMenuState::OnEnter() {
  // The run's end is saved as one: a kill in between leaves the store as it
  // was before the results or with all of them.
  platform::PreferenceBatch batch(ctx().global.prefs());
  MenuState::OnEnter();
  Online();
  if (root().watchVideo) root().watchVideo->numberOfReviveUsed = 0;
  ctx().statics.pauseMissionIndex = -1;
  Global& g = ctx().global;
  g.isGamePlayState = false;
  g.SaveGamePrefs();
  updateGooglePlayBtn();
  if (root().battle) SetText(deathMsg, root().battle->DeathMessage());
  SetEnabled(true);
  // The run's end is counted and reported on the first entry only: the
  // player may come back from the mission screen before leaving the results.
  const bool runEnd = !runEndCounted;
  // Set after runEnd has taken the old value, so this entry still reports and later ones do not.
  runEndCounted = true;
  if (runEnd) ReportGameOver();
  ShowResultsPopups();
  // A later entry redraws the scores, but the flag keeps it from posting them again.
  ShowScores(runEnd);
  if (runEnd) ReportGameplayOver();

  // Today's best and the scores posted: before the day bookkeeping below
  // moves "currentDay", which would hide a new day from today's best.
  if (runEnd) root().cloud().AfterRun(g.levelId, g.currentScore);

  // Day bookkeeping.
  platform::PreferenceStore& prefs = g.prefs();
  std::optional<std::string> stored;
  // A missing key stays apart from an empty text: CurrentDay treats the first as no stored day,
  // while a text it can't parse is reported as an error.
  if (prefs.HasKey("currentDay")) stored = prefs.GetString("currentDay", "");
  DayResult day = CurrentDay(stored, savedDate, ctx().wallClock.NowLocal());
  if (day.parseFailed) ctx().log.Error("Date Time Convert Failed, Date From Pref: " + stored.value_or(""));
  // Kept in the member as the fallback for a later entry whose stored text can't be parsed.
  savedDate = day.savedDate;
  if (day.store) prefs.SetString("currentDay", DateTimeText(savedDate));

  checkSound();
  if (root().battle) root().battle->DisableAttackCollisions();
  if (!runEnd) return;
  CountDeath();
}

void DeathMenuState::ReportGameOver() {
  auto& flurry = ctx().analytics.flurry;
  flurry.ReportFtueStep(20, P().param5.PlayerScore(), P().param6.DeathType());
  RunEvent(EventName::Game_Over);
  flurry.SendEvent(EventName::Performance_Gameplay_Over, P().param5.MinFPS(), P().param6.MaxFPS(), P().param7.AvgFPS());
}

void DeathMenuState::ShowResultsPopups() {
  if (ctx().global.isEnergyEnabled()) {
    Energy().ShowEnergyHUD(true);
    Energy().RefreshEnergyDisplay();
  }
  // The mission item goes before the castle. If both are due, the item popup's click leads on to
  // the castle popup, because isLevelUnlocked stays set until that one opens.
  if (Missions().AnyItemUnlocked())
    CheckUnlockedPopup();
  else if (isLevelUnlocked)
    ShowCastlePopup();
  else
    ShowDeathMenu();
  // At or above the regenerating maximum there is nothing to wait for, so the time bar goes.
  if (Energy().EnergyPoints() >= ctx().tables.EnergySystem.maxRegeneratingEnergyPoints) Energy().ShowEPTimeBar(false);
}

void DeathMenuState::ShowScores(bool runEnd) {
  Global& g = ctx().global;
  // Castles are numbered 0 to 2. Any other id maps to index 0 only to keep the index in range;
  // each read through it is also guarded by validLevel.
  const bool validLevel = g.levelId >= 0 && g.levelId < 3;
  const auto level = static_cast<size_t>(validLevel ? g.levelId : 0);
  if (validLevel && runEnd) root().playServices().ReportScore(g.levelHighestScore[level], g.leaderBoardIds[level]);
  // The notice stays shown, so the flag is what keeps the particle and the cue from repeating on a
  // later entry.
  if (Shown(newLevelUnlockedObj) && !playedLevelUnlockedParticle) {
    if (levelUnlockedParticle) levelUnlockedParticle->Play();
    Sound(ScreenCue::HIGH_SCORE);
    playedLevelUnlockedParticle = true;
  }
  if (g.levelId == 2) g.set_isDeathInDragonBurp(true);
  SetText(curentScore, std::to_string(g.currentScore));
  if (bottomImage && validLevel) bottomImage->color = colors[level];
  // Emptied first, so a castle without a best score doesn't keep an older text.
  SetText(highestScore, "");
  if (validLevel && g.levelHighestScore[level] > 0) {
    Show(highestScoreGroup, true);
    ctx().log.Debug(
        fmt::format("Updating Highscore to UI for Level {} witj score: {}", g.levelId, g.levelHighestScore[level]));
    SetText(highestScore, std::to_string(g.levelHighestScore[level]));
  }
}

void DeathMenuState::ReportGameplayOver() {
  AIHandlerStatics& ai = ctx().aiHandler;
  auto& flurry = ctx().analytics.flurry;
  // Subtracted in double and narrowed afterwards: a start at 100 and an end at 130.5 give 30.5. It
  // is stored before the records below are sent.
  ai.GamePlayDuration = static_cast<float>(ctx().engine.time().time() - static_cast<double>(ai.GamePlayStartTime));
  // Cleared once sent, so one map unlock gives one record.
  if (ai.pushFlurryEventForMapUnlock) {
    flurry.SendFlurryData(FlurryRecord::GAMEPLAY_PROGRESS_MAP_UNLOCK);
    ai.pushFlurryEventForMapUnlock = false;
  }
  flurry.SendFlurryData(FlurryRecord::GAMEPLAY_GAMEPLAY_OVER);
}

void DeathMenuState::CountDeath() {
  Global& g = ctx().global;
  // Nothing else counts the runs that beat the overall best, so the results
  // screen does, once per run, to make "Beat_your_high_score_10_times" earnable.
  beatHighScoreAchievement();
  // Two counters: deathCounter is compared with the achievement thresholds, while
  // deathCounterShowAd paces the ads in Start and is held at 0 for an ad-free player.
  g.set_deathCounter(g.deathCounter() + 1);
  g.deathCounterShowAd += 1;
  if (g.isAdFree) g.deathCounterShowAd = 0;
  const auto& thresholds = ctx().tables.AchievementManager.achievementUnlockValue;
  static constexpr Achievements kDie[3] = {Achievements::Die_50_times, Achievements::Die_250_times,
                                           Achievements::Die_500_times};
  // Rows 9, 10 and 11 of the table belong to the three entries of kDie in order. A shorter table
  // skips the missing rows. Because the test is at or past the threshold, a passed one is checked
  // again after each later run.
  for (size_t i = 0; i < 3; ++i)
    if (9 + i < thresholds.size() && g.deathCounter() >= thresholds[9 + i]) CheckAchievement(kDie[i]);
}

void DeathMenuState::Start() {
  Global& g = ctx().global;
  AIHandlerStatics& ai = ctx().aiHandler;
  Missions().AddTotalGameplayTime(
      static_cast<int64_t>(ctx().engine.time().time() - static_cast<double>(ai.GamePlayStartTime)));
  // Skipped only for a player who is both online and ad-free.
  if (!(Online() && g.isAdFree)) {
    const int32_t divisor = g.interstitialShowOnAttemptNumber;
    // The counter restarts when it reaches a multiple of the divisor: 6 with a divisor of 3 leaves
    // 0 and resets, 5 leaves 2 and stays. Zero and -1 are handled apart, because a remainder by
    // zero is undefined and the lowest int32 by -1 overflows. Zero leaves the counter as it is, -1
    // resets it each time.
    const int32_t rem = divisor == 0 ? g.deathCounterShowAd : (divisor == -1 ? 0 : g.deathCounterShowAd % divisor);
    if (rem == 0) g.deathCounterShowAd = 0;
  }
  const int32_t n = g.deathCounterForInterstitialSlot() + 1;
  g.set_deathCounterForInterstitialSlot(n);
  // The ad interval depends on how many runs were played. With limits of 5 and 10, run 4 takes the
  // first slot, run 7 the second and run 11 the third. The test above has already run, so the
  // choice made here counts from the next Start.
  if (n < g.attemptValueForSlot1)
    g.interstitialShowOnAttemptNumber = g.interstitialShowOnAttemptNumberSlot1;
  else if (n < g.attemptValueForSlot2)
    g.interstitialShowOnAttemptNumber = g.interstitialShowOnAttemptNumberSlot2;
  else if (n > g.attemptValueForSlot2)
    g.interstitialShowOnAttemptNumber = g.interstitialShowOnAttemptNumberSlot3;
}

void DeathMenuState::OnExit() {
  MenuState::OnExit();
  SetEnabled(false);
  if (root().pauseMenu) root().pauseMenu->ResetInGameMissionPopup();
  Show(deathMenu, false);
  if (ctx().global.isEnergyEnabled()) Energy().ShowEnergyHUD(false);
}

void DeathMenuState::ShowDeathMenu() {
  // The chain can arrive here late, from the energy effect's callback. The panel then takes the
  // focus only if the menu system is still on this state; the plus button and the item popup are
  // set either way.
  if (root().menuSystem && root().menuSystem->CurrentStateID() == StateID::DeathMenuState) {
    Show(deathMenu, true);
    EnableUi(deathMenu);
    checkToShowAppRater();
  }
  Show(plusButton, true);
  Energy().SetPlusButtonEnabled(true);
  Show(itemUnlockPopup, false);
}

void DeathMenuState::checkToShowAppRater() {
  Global& g = ctx().global;
  if (g.showAppRater) return;
  const double minutes = g.GameDurationForRatingPitch() / 60.0;
  // The duration is in seconds and the interval in minutes: 1500 seconds make 25 minutes, which
  // passes an interval of 24 but not one of 25. Passing it restarts the duration at 0, and
  // showAppRater blocks further prompts.
  if (minutes > g.ratingPopUpTimeInterval) {
    g.set_GameDurationForRatingPitch(0);
    root().rating().EnableRateUsPopup();
    g.showAppRater = true;
  }
}

void DeathMenuState::CheckUnlockedPopup() {
  if (!Missions().AnyItemUnlocked()) {
    ShowDeathMenu();
    return;
  }
  // Cleared before the popup opens, so a later pass, such as the one after the castle popup, ends
  // at the results panel instead of showing the item again.
  Missions().SetAnyItemUnlocked(false);
  Show(plusButton, false);
  // The mission's reward is taken off the shown total, so 12 points with a reward of 5 read as 7
  // until the popup's click runs the add effect.
  const int32_t points = Energy().EnergyPoints() - Missions().GetCurrentMissionEnergyPoints();
  SetText(EPHUDText, std::to_string(points));
  Energy().SetHUDEPText(points);
  // The plus button stays off during the popups; ShowDeathMenu turns it on again.
  Energy().SetPlusButtonEnabled(false);
  Show(itemUnlockPopup, true);
  EnableUi(itemUnlockPopup);
  playMissionParticle();
}

// Shared by the item and castle popups. It plays the systems on the object itself and on its
// direct children, not deeper ones, and sounds the cue only while this screen is the current
// state.
void DeathMenuState::playMissionParticle() {
  if (missionParticle) {
    missionParticle->gameObject().SetActive(true);
    for (auto* p : missionParticle->gameObject().GetComponents<engine::ParticleSystem>()) p->Play();
    for (auto* child : missionParticle->gameObject().children())
      if (auto* p = child->GetComponent<engine::ParticleSystem>()) p->Play();
  }
  if (root().menuSystem && root().menuSystem->CurrentStateID() == StateID::DeathMenuState) Sound(ScreenCue::HIGH_SCORE);
}

// The item popup takes up to two clicks. The first claims the reward and checks for a new rank; if
// there is one, the popup comes back and the second click moves on to the castle popup or the
// results panel.
void DeathMenuState::OnClickCollectiblePopup() {
  Missions().SetAnyItemUnlocked(false);
  if (isMissionUnlockPopupShown) {
    if (isLevelUnlocked)
      ShowCastlePopup();
    else
      ShowDeathMenu();
    return;
  }
  isMissionUnlockPopupShown = true;
  // Held off while the energy counts up, since another press would take the branch above and pass
  // over the rank check. CheckForRankUpgrade enables it again for a new rank.
  if (collectibleButton) collectibleButton->interactable = false;
  if (!ctx().global.isEnergyEnabled()) {
    CheckForRankUpgrade();
    return;
  }
  // The back button can still move the chain on during the effect. That hides the item popup, so
  // the callback tests it and doesn't advance the chain a second time.
  Energy().ShowAddEffect(Missions().GetCurrentMissionEnergyPoints(), "CollectiblePopup", [this] {
    if (Shown(itemUnlockPopup)) CheckForRankUpgrade();
  });
}

void DeathMenuState::CheckForRankUpgrade() {
  Show(itemUnlockPopup, false);
  if (Missions().IsRankUpgrade()) {
    // Cleared now, so the same rank isn't announced again.
    Missions().ClearRankUpgrade();
    Missions().SetUnlockMissionFlag(true);
    if (collectibleButton) collectibleButton->interactable = true;
    Show(itemUnlockPopup, true);
    EnableUi(itemUnlockPopup);
  } else if (isLevelUnlocked) {
    ShowCastlePopup();
  } else {
    ShowDeathMenu();
  }
}

void DeathMenuState::ShowCastlePopup() {
  // Cleared on opening, so the remaining steps of the chain go to the results panel and not back
  // here.
  isLevelUnlocked = false;
  Show(plusButton, false);
  Show(itemUnlockPopup, false);
  Show(levelUnlockPopup, true);
  playMissionParticle();
  EnableUi(levelUnlockPopup);
}

void DeathMenuState::OnClickLevelUnlockedPopup() {
  if (Ads().AdsValues().showInterstitialAdsInPlacements.tapToContinue) Ads().ShowInterstitial("Tap_to_continue");
  Show(levelUnlockPopup, false);
  // Goes through the item check and not straight to the results panel, because a mission item may
  // still be waiting.
  CheckUnlockedPopup();
}

// Marks the castle after the one just played as unlocked. Only the notice is shown here; the popup
// waits for the chain, which reads isLevelUnlocked.
void DeathMenuState::DisplayNewLevelUnlocked() {
  const int32_t level = ctx().global.levelId;
  // The last castle has no next one: with three locations, level 1 leads to index 2 and level 2
  // returns. The size is cast before the subtraction to keep the comparison signed. levelSprite
  // has three entries and shares the index, so mapLocation must not outgrow it.
  if (level < 0 || level >= static_cast<int32_t>(LevelSelection::mapLocation.size()) - 1) return;
  isLevelUnlocked = true;
  // The results panel's notice of the new castle.
  Show(newLevelUnlockedObj, true);
  const auto next = static_cast<size_t>(level + 1);
  if (levelUnlockedImage) levelUnlockedImage->art = levelSprite[next];
  SetText(levelUnlockedText, LevelSelection::mapLocation[next]);
}

void DeathMenuState::OnClickReplayGame() {
  if (Ads().AdsValues().showInterstitialAdsInPlacements.retry) Ads().ShowInterstitial("retry");
  Sound(ScreenCue::UI_BTN);
  // With energy switched off the check is skipped and the replay is free. A failed check leaves
  // the player on this screen.
  if (!ctx().global.isEnergyEnabled() || Energy().CheckEnergyPoints()) {
    // Covers the 0.4 s until the delayed call. OnBackButtonUsed also ignores back while it is
    // shown, so the player can't leave for the map with a replay pending.
    Show(buttonBlocker, true);
    Energy().ShowRemoveEPEffect();
    Invoke("LoadGamePlayAfterEPEffect", 0.4f);
  }
}

void DeathMenuState::LoadGamePlayAfterEPEffect() {
  Global& g = ctx().global;
  // Set ahead of the two reports below, which both pass SourceScreen.
  g.sourceScreen = "game_over";
  ctx().analytics.flurry.ReportFtueStep(27, P().param5.SourceScreen());
  g.dontCheckStateOnInterrupt = true;
  Show(btnBlocker, true);
  BattleLink* battle = root().battle;
  if (battle) battle->StopDeathLoop();
  ctx().analytics.flurry.SendEvent(EventName::Game_Restart, P().param5.TopScore(), P().param6.UnlockedTill(),
                                   P().param7.LocationNumber(), P().param8.CurrentScore(), P().param9.SourceScreen());
  // Stored before OnClickReplay, which leads to the scene reload.
  g.isGamePlayState = true;
  g.SaveGamePrefs();
  if (battle) {
    battle->OnClickReplay();
    battle->FadeBlastImpact();
  }
}

// Also the last resort of the back button. An open statistics screen or settings popup is closed
// first, and only a press with neither open leaves for the castle map.
void DeathMenuState::onClickHome() {
  if (Missions().StatisticsScreenShown()) {
    Missions().HideStatisticsScreen();
    return;
  }
  if (Shown(settingPopup)) {
    Energy().SetPlusButtonEnabled(true);
    Show(settingPopup, false);
    EnableUi(deathMenu);
    return;
  }
  Global& g = ctx().global;
  // Carries the unlock over to the global state, as the notice itself belongs to this screen.
  if (Shown(newLevelUnlockedObj)) g.newLevelUnlocked = true;
  if (Ads().AdsValues().showInterstitialAdsInPlacements.backButtonAfterLosingLevel)
    Ads().ShowInterstitial("back_button_after_losing_level");
  Show(gamePlay, false);
  g.currentScore = 0;
  // Time scale and pause flag are global, so they are put back before the state changes; otherwise
  // the map would inherit them from the battle.
  ctx().engine.time().SetTimeScale(1);
  g.isGamePaused = false;
  BattleLink* battle = root().battle;
  if (battle) battle->ArmCountdown(ctx().engine.time().realtimeSinceStartup(), "3");
  Sound(ScreenCue::UI_BTN);
  if (battle) {
    battle->StopDeathLoop();
    battle->ResetControls();
  }
  ChangeState(StateID::LevelSelectionState, false);
}

void DeathMenuState::OnBackButtonUsed() {
  if (IgnoreInactiveBack()) return;
  // A replay is already on its way.
  if (Shown(buttonBlocker)) return;
  // One press closes one thing, the first found in this order. RateUsOnBack both acts and tells
  // whether it did, which is why its branch is empty. For the item and castle popups back counts
  // as their click, so the reward chain isn't cut short.
  if (Energy().LoginSuccessPopupShown()) {
    Energy().OnClickLoginSuccessPopup();
  } else if (root().rating().RateUsOnBack()) {
  } else if (Shown(itemUnlockPopup)) {
    OnClickCollectiblePopup();
  } else if (Shown(levelUnlockPopup)) {
    OnClickLevelUnlockedPopup();
  } else if (Shown(leaderbordPOpup)) {
    Show(leaderbordPOpup, false);
    ctx().statics.isShowApp42LeaderboardCalled = false;
  } else if (Energy().EnergyPopupShown()) {
    Energy().SetPlusButtonEnabled(true);
    Energy().CloseEnergyPopup();
  } else if (root().social().FacebookPopupShown()) {
    root().social().HideFacebookPopup();
  } else {
    onClickHome();
  }
}

// A score of 0 picks the text that names only the castle's best. A score of 40 with a best of 90
// names both.
std::string DeathMenuState::ShareTextFor(int32_t score, int64_t castleBest, const std::string& gameUrl) {
  if (score != 0)
    return "I just scored " + std::to_string(score) + " in Iron Rampart and my high score is " +
           std::to_string(castleBest) + ". Can you beat it?\n" + gameUrl;
  return "My high score is " + std::to_string(castleBest) + " in Iron Rampart. Can you beat it?\n" + gameUrl;
}

void DeathMenuState::OnClickIntentShare() {
  FtueStep(26);
  RunEvent(EventName::Viral_Intent_Share, P().param9.IntentShareLocation());
  Sound(ScreenCue::UI_BTN);
  Global& g = ctx().global;
  // An id outside 0 to 2 shares a best of 0 instead of reading past the array.
  const int64_t best = g.levelId >= 0 && g.levelId < 3 ? g.levelHighestScore[static_cast<size_t>(g.levelId)] : 0;
  // Filled in before the sharing call at the end.
  g.ShareText = ShareTextFor(g.currentScore, best, g.GameURL);
  ctx().analytics.flurry.SendFlurryData(FlurryRecord::INTENTSHARE_SHARED_RESULT_SCREEN);
  root().rating().OnAndroidMediaSharingClick();
}

void DeathMenuState::OnClickLeaderboardButton() {
  Sound(ScreenCue::UI_BTN);
  Global& g = ctx().global;
  if (Online()) {
    root().playServices().DisplayLeaderboard();
    g.sourceScreen = "game_over";
    g.currentScreen = "leaderboards";
    NavigScreenShown();
  } else {
    NoInternetNotice("game_over");
  }
  // Reported with or without a connection, unlike the achievement button, whose step is reported
  // only when online.
  FtueStep(21);
}

void DeathMenuState::OnClickAchievementButton() {
  Sound(ScreenCue::UI_BTN);
  if (!Online()) {
    NoInternetNotice("game_over");
    return;
  }
  Global& g = ctx().global;
  FtueStep(22);
  g.sourceScreen = "game_over";
  g.currentScreen = "achievements";
  NavigScreenShown();
  root().playServices().DisplayAchievement();
}

void DeathMenuState::OnClickGooglePlayBtn() {
  GamesServiceButton("game_over");
  // The click may have changed the sign-in state, so the buttons are set again from it.
  updateGooglePlayBtn();
}

// Connect and disconnect buttons are opposites, so one of the two groups shows at a time.
// Leaderboard and achievement buttons need a signed-in player, while the reward labels follow the
// energy system alone.
void DeathMenuState::updateGooglePlayBtn() {
  const bool signedIn = root().playServices().SignedIn();
  const bool energy = ctx().global.isEnergyEnabled();
  for (auto* o : googlePlaySignInEnergyReward) Show(o, energy);
  for (auto* o : connectBtn) Show(o, !signedIn);
  for (auto* o : disConnectBtn) Show(o, signedIn);
  for (auto* o : leaderbordBtn) Show(o, signedIn);
  for (auto* o : achievementBtn) Show(o, signedIn);
}

void DeathMenuState::OnClickMoreGame() {
  if (!Online()) NoInternetNotice("game_over");
  Sound(ScreenCue::UI_BTN);
}

void DeathMenuState::OnClickStoreButton() {
  // Read once, so the notice and the state change below can't disagree if the connection drops in
  // between.
  const bool online = Online();
  if (!online) NoInternetNotice("game_over");
  Sound(ScreenCue::UI_BTN);
  // The store screen needs the store: offline the notice is all.
  if (online) ChangeState(StateID::StoreMenuState, false);
}

void DeathMenuState::OnClickSoundButton() {
  if (ToggleSound()) Sound(ScreenCue::GAME_OVER_LOOP);
}

void DeathMenuState::beatHighScoreAchievement() {
  Global& g = ctx().global;
  // A run that didn't beat the best leaves the counter alone.
  if (!g.beatenHighScoreThisGame) return;
  g.set_beatHighScoreCounter(g.beatHighScoreCounter() + 1);
  const auto& thresholds = ctx().tables.AchievementManager.achievementUnlockValue;
  // At or past the threshold: a sheet that lowers it below a counter already
  // reached must not make the achievement unreachable (it is recorded once).
  if (thresholds.size() > 8 && g.beatHighScoreCounter() >= thresholds[8])
    CheckAchievement(Achievements::Beat_your_high_score_10_times);
}

void DeathMenuState::CheckAchievement(Achievements achievement) {
  if (AchievementManager* manager = ctx().achievements) {
    manager->CheckAchievement(achievement);
  } else if (ctx().trace.Enabled()) {
    ctx().trace.Event("seam",
                      {{"call", "AchievementManager.CheckAchievement"}, {"achievement", AchievementName(achievement)}});
  }
}

void DeathMenuState::OnApplicationFocusChanged(bool isFocused) {
  // Without a battle screen the change is dropped.
  if (root().inGame) root().inGame->callOnApplicationFocus(isFocused);
}

void DeathMenuState::OnApplicationFocus(bool) {}

// Works only on its arguments and leaves saving to the caller. With day 14 stored and day 15 now
// the difference is 1, so the date becomes now and is to be stored; on the same day it is 0 and
// the stored date stays.
DeathMenuState::DayResult DeathMenuState::CurrentDay(const std::optional<std::string>& stored,
                                                     const platform::DateTime& previous,
                                                     const platform::DateTime& now) {
  DayResult r;
  r.savedDate = now;
  if (stored) {
    if (auto parsed = platform::ParseDateTimeText(*stored)) {
      r.savedDate = *parsed;
    } else {
      r.parseFailed = true;
      // The day comparison below then runs against the previous date instead of the unreadable
      // text.
      r.savedDate = previous;
    }
  }
  if (now.day - r.savedDate.day > 0) {
    r.savedDate = now;
    r.store = true;
  }
  return r;
}

}  // namespace ir::game
