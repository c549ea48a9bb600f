/*
 * Drives the castle map. OnEnter refreshes the popups, energy, ads and social buttons, then
 * ShowLevelBestScore works out which castles are open and UpdateMap draws them. OnCastleSelect
 * starts a run in an open castle or shows a popup for a locked one, from which a purchase or a
 * number of watched videos opens it. Global carries the choices and locks between these steps. In
 * levelsUnlocked and minLevelScore, index k concerns the lock of castle k + 1, while levelGlow and
 * castleButtons are indexed by the castle itself.
 */
#include "game/screens/level_selection.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/main_menu_state.h"
#include "game/screens/menu_system.h"

namespace ir::game {

LevelSelection::LevelSelection(ScreenRoot& root) : MenuState(root) { stateID = StateID::LevelSelectionState; }

void LevelSelection::Awake() {
  MenuState::Awake();
  if (!root().levelSelection) root().levelSelection = this;
  Global& g = ctx().global;
  g.LoadLevelHighScore();
  g.LoadUnlockedLevels();
  PlayServicesListener listener;
  listener.scoreLoaded = [this](const std::string& id, int64_t score) { OnGooglePlayScoreUpdated(id, score); };
  // A sign-in (or its failure) refreshes the social buttons of the map, the
  // settings and the results screen.
  listener.buttonsChanged = [this] {
    if (root().deathMenu) root().deathMenu->updateGooglePlayBtn();
    UpdateSocialButton();
  };
  // Both callbacks capture this screen, so the id is kept for OnDestroy to remove the listener;
  // otherwise a late sign-in would call into a destroyed object.
  playServicesListener_ = root().playServices().AddListener(std::move(listener));
  // Invoke looks these three up by name, so each string must stay equal to the one passed there.
  RegisterMethod("EnableButtonClick", [this] { ctx().global.isMenuButtonsClickable = true; });
  RegisterMethod("ShowLoadingScreen", [this] { Show(loadingScreen, true); });
  RegisterMethod("ProceedPurchase", [this] { ProceedPurchase(); });
  auto& h = scene().handlers();
  // The castle number is part of the handler's id, from "(0)" to "(2)", and i is captured by value
  // so that each handler keeps its own castle.
  for (int i = 0; i < 3; ++i) {
    h.Register(fmt::format("LevelSelection.OnCastleSelect({})", i), [this, i] { OnCastleSelect(i); });
    h.Register(fmt::format("LevelSelection.ShowHelp({})", i), [this, i] { ShowHelp(i); });
  }
  h.Register("LevelSelection.OnHelpCloseButton", [this] { OnHelpCloseButton(); });
  h.Register("LevelSelection.CloseLevelInfoPopup", [this] { CloseLevelInfoPopup(); });
  h.Register("LevelSelection.OnClickLevelBuy", [this] { OnClickLevelBuy(); });
  h.Register("LevelSelection.OnClickWatchAdsToUnlockLevel", [this] { OnClickWatchAdsToUnlockLevel(); });
  h.Register("LevelSelection.OnSettingClick", [this] { OnSettingClick(); });
  h.Register("LevelSelection.OnSettingClose", [this] { OnSettingClose(); });
  h.Register("LevelSelection.OnClickSoundButton", [this] { OnClickSoundButton(); });
  h.Register("LevelSelection.OnClickGooglePlayBtn", [this] { OnClickGooglePlayBtn(); });
  h.Register("LevelSelection.OnClickLeaderboardButton", [this] { OnClickLeaderboardButton(); });
  h.Register("LevelSelection.OnClickAchievementButton", [this] { OnClickAchievementButton(); });
  h.Register("LevelSelection.OnBack", [this] { OnBack(); });
}

void LevelSelection::Start() {
  Global& g = ctx().global;
  // Missing entries of the localized price table already read as empty texts.
  if (g.gameLaunched) g.gameLaunched = false;
}

void LevelSelection::Update() {
  // A redraw asked for elsewhere, such as after the last unlock video, waits for the next frame
  // here.
  if (ctx().statics.checkForMapUpdate) {
    UpdateMap();
    ctx().statics.checkForMapUpdate = false;
  }
}

// False leaves out untouched. A missing entry then counts as a score not reached in
// ShowLevelBestScore and reads "?" in the popup text.
bool LevelSelection::MinScore(size_t k, float& out) const {
  const auto& table = ctx().tables.LevelSelection.minLevelScore;
  if (k >= table.size()) return false;
  out = table[k];
  return true;
}

std::string LevelSelection::MinScoreText(size_t k) const {
  float v = 0;
  if (!MinScore(k, v)) return "?";
  return fmt::format("{}", v);
}

void LevelSelection::OnEnter() {
  MenuState::OnEnter();
  SetEnabled(true);
  // Castle taps wait 0.3 s after every entry, not only the first of the process.
  ctx().global.isMenuButtonsClickable = false;
  // Drops a call still pending from an earlier entry, which would otherwise allow taps before the
  // new 0.3 s are over.
  CancelInvoke("EnableButtonClick");
  Invoke("EnableButtonClick", 0.3f);
  Global& g = ctx().global;
  const bool energy = g.isEnergyEnabled();
  if (energy) Energy().RefreshEnergyDisplay();
  DeathMenuState* death = root().deathMenu;
  if (Missions().AnyItemUnlocked()) {
    // With 20 energy points of which 5 belong to the current mission, the HUD shows 15.
    Energy().SetHUDEPText(Energy().EnergyPoints() - Missions().GetCurrentMissionEnergyPoints());
    if (death) death->CheckUnlockedPopup();
  } else if (death && death->isLevelUnlocked) {
    // An unlocked item goes first, so this popup is considered only without one; clearing the flag
    // keeps it from opening again on the next entry.
    death->isLevelUnlocked = false;
    Show(death->plusButton, false);
    Show(death->itemUnlockPopup, false);
    Show(death->levelUnlockPopup, true);
    death->playMissionParticle();
  }
  ctx().statics.pauseMissionIndex = -1;
  // Cleared only now, after the test above has used it, so the same unlock is not announced on the
  // next visit.
  Missions().SetAnyItemUnlocked(false);
  FtueStep(7);
  Sound(ScreenCue::MENU_BG);
  checkSound();
  ctx().log.Debug("LevelSelection: OnEnter Screen Activated");
  Show(levelScreen, true);
  EnableUi(levelScreen);
  Ads().ShowBanner("home_screen");
  // Shows the videos still to watch: a counter of 5 with 2 watched gives "3".
  SetText(adWatchCounterText, std::to_string(Ads().AdsValues().castleUnlockCounter - g.adWatchCount()));
  if (energy) Energy().ShowEnergyHUD(true);
  if (death) death->updateGooglePlayBtn();
  if (ctx().social) ctx().social->CheckFBButtonStatus();
  // Hidden first; ShowLevelBestScore on the next line turns the open ones on again through
  // UpdateMap.
  for (auto* o : unlockedLevelsSprite) Show(o, false);
  ShowLevelBestScore();
  Missions().ResetSingleRunVariables();
  Missions().SetLevelScreenMissionProgress();
  if (energy) {
    Energy().SetVideoAdsButton();
    // At or above the regeneration maximum there is nothing to wait for, so the time bar goes.
    if (Energy().EnergyPoints() >= ctx().tables.EnergySystem.maxRegeneratingEnergyPoints) Energy().ShowEPTimeBar(false);
    if (g.isLoginSuccess) Energy().SetLogInPopup("AWESOME!", "Thank you for logging\ninto Google play.");
  }
}

void LevelSelection::OnExit() {
  MenuState::OnExit();
  Show(levelScreen, false);
  ctx().log.Debug("LevelSelection: OnExit Screen Deactivated");
  Ads().HideBanner();
  if (ctx().global.isEnergyEnabled()) Energy().ShowEnergyHUD(false);
  SetEnabled(false);
  // Ends the highlight of a newly opened castle with this visit, since UpdateMap reads the flag.
  ctx().global.newLevelUnlocked = false;
}

void LevelSelection::OnDestroy() {
  root().playServices().RemoveListener(playServicesListener_);
  MenuState::OnDestroy();
}

void LevelSelection::OnGooglePlayScoreUpdated(const std::string& leaderboardId, int64_t score) {
  ctx().log.Debug(fmt::format("LevelSelection: best score of leaderboard {} loaded: {}", leaderboardId, kSealedInLog));
  (void)score;
  // The loaded score itself is not taken over; its arrival only causes the texts to be refilled
  // from the game's own stored bests.
  UpdateScoreOnUi();
}

void LevelSelection::UpdateScoreOnUi() {
  Global& g = ctx().global;
  // Loads the stored bests again before showing them. The loop relies on levelHighestScore having
  // an entry for every score text.
  g.LoadLevelHighScore();
  for (size_t j = 0; j < highScoreText.size(); ++j) {
    SetText(highScoreText[j], std::to_string(g.levelHighestScore[j]));
    ctx().log.Debug(fmt::format("Updating Highscore to UI for Level {} with score: {}", j, kSealedInLog));
  }
}

void LevelSelection::ShowLevelBestScore() {
  // Comes first because it loads the bests that the loop below compares.
  UpdateScoreOnUi();
  Global& g = ctx().global;
  const bool purchased[2] = {g.isPurchasedLevel2, g.isPurchasedLevel3};
  for (size_t k = 0; k < 2; ++k) {
    float need = 0;
    // The locks are worked out anew on each entry. With a minimum of 100, a best of 100 opens the
    // castle, while a best of 80 closes it again unless it was bought. A bought castle below the
    // minimum keeps the flag it has.
    if (MinScore(k, need) && need <= static_cast<float>(g.levelHighestScore[k]))
      g.levelsUnlocked[k] = true;
    else if (!purchased[k])
      g.levelsUnlocked[k] = false;
    g.SaveUnlockedLevels();
  }
  UpdateMap();
}

// k is the castle minus one, so 0 asks about castle 1. A purchase opens the castle even when its
// unlock flag is not set, and a k past the end counts as closed.
bool LevelSelection::IsCastleOpen(size_t k) const {
  const Global& g = ctx().global;
  if (k >= g.levelsUnlocked.size()) return false;
  return g.levelsUnlocked[k] || (k == 0 ? g.isPurchasedLevel2 : g.isPurchasedLevel3);
}

void LevelSelection::UpdateMap() {
  Global& g = ctx().global;
  for (auto* o : levelGlow) Show(o, false);
  int open = 0;
  for (size_t k = 0; k < 2; ++k) {
    const bool isOpen = IsCastleOpen(k);
    Show(unlockedLevelsSprite[k], isOpen);
    // This array has an entry for castle 0 too, hence the shift by one.
    Show(bestScoreGroup[k + 1], isOpen);
    Show(levelHelpButtons[k], isOpen);
    Show(lockPicture[k], !isOpen);
    if (isOpen) ++open;
  }
  int g0 = 0;
  if (g.newLevelUnlocked) {
    // A fresh unlock highlights the castle after the one just played: levelId 0 gives 1.
    g0 = g.levelId + 1;
  } else {
    // Otherwise the castle last played keeps the highlight while it is unlocked, and if not,
    // another unlocked one or castle 0 takes it. Last played 2 with only castle 1 unlocked gives
    // 1. An id outside 0 to 2 takes the number of open castles, so 2 when both are open.
    const bool u1 = g.levelsUnlocked[0], u2 = g.levelsUnlocked[1];
    switch (g.levelId) {
      case 0: g0 = 0; break;
      case 1: g0 = u1 ? 1 : (u2 ? 2 : 0); break;
      case 2: g0 = u2 ? 2 : (u1 ? 1 : 0); break;
      default: g0 = open; break;
    }
  }
  highlighted_ = g0;
  // The range test is needed because a new unlock at levelId 2 gives 3, which is past the last
  // castle.
  if (g0 >= 0 && g0 < static_cast<int>(levelGlow.size())) Show(levelGlow[static_cast<size_t>(g0)], true);
  Show(levelInfoPopup, false);
  Show(levelInfoPopupPreUnlock, false);
  // Enter / A plays the highlighted castle.
  if (auto* panel = levelScreen ? levelScreen->GetComponent<CanvasGroupController>() : nullptr)
    panel->preferredSelection = g0 >= 0 && g0 < 3 ? castleButtons[static_cast<size_t>(g0)] : nullptr;
  EnableUi(levelScreen);
  if (levelScreenScrollRect) {
    auto p = levelScreenScrollRect->transform().localPosition();
    // Scrolls the map to suit the highlight: castle 2 has its own position and the other two share
    // one.
    p.x = g0 == 2 ? -30.0f : 280.0f;
    levelScreenScrollRect->transform().SetLocalPosition(p);
  }
  g.SaveUnlockedLevels();
}

void LevelSelection::OnCastleSelect(int levelID) {
  // Kept even when the tap is ignored below; CloseLevelInfoPopup reads it to name the button in
  // its event.
  helpButtonID = levelID;
  Global& g = ctx().global;
  if (!g.isMenuButtonsClickable) return;
  auto& flurry = ctx().analytics.flurry;
  // A castle starts whenever the map draws it open: unlocked by score or bought.
  const bool open = levelID == 0 || (levelID >= 1 && levelID <= 2 && IsCastleOpen(static_cast<size_t>(levelID - 1)));
  if (open) {
    Sound(ScreenCue::PLAY_BTN);
    // Returns before levelId and the other run values are written, so a refused start leaves the
    // previous choice in place.
    if (g.isEnergyEnabled() && !Energy().CheckEnergyPoints()) return;
    g.levelId = levelID;
    for (size_t i = 0; i < levelGlow.size(); ++i) Show(levelGlow[i], static_cast<int>(i) == levelID);
    static constexpr int kMaxEnemy[3] = {3, 5, 6};
    static constexpr const char* kButton[3] = {"worldmap_spearfear", "worldmap_cannonkaboom",
                                               "worldmap_cannonkaboom_dragonburp"};
    // An open castle is always 0, 1 or 2, so both tables can be indexed without a further test.
    g.maxEnemy = kMaxEnemy[levelID];
    g.buttonClicked = kButton[levelID];
    NavigButtonTapped();
    g.currentScore = 0;
    g.Respawn_From_Death_Anim_ID = -1;
    g.isGamePlayState = true;
    g.SaveGamePrefs();
    ctx().aiHandler.isGameStart = false;
    // A paused battle leaves the time scale at 0, and the delayed loading screen below needs game
    // time to move.
    ctx().engine.time().SetTimeScale(1);
    if (root().battle) root().battle->ResetControls();
    g.sourceScreen = "locationscreen";
    g.currentScreen = "gameplay";
    NavigScreenShown();
    // The blocker takes the input at once, so no second tap can land in the 0.4 s before the
    // loading screen appears.
    Show(buttonBlocker, true);
    EnableUi(buttonBlocker);
    Invoke("ShowLoadingScreen", 0.4f);
    Energy().LoadSceneWithEnergySystem();
  } else if (levelID == 1) {
    FillInfoPopup(1);
    RunEvent(EventName::Navig_Location_Locked);
    g.sourceScreen = "locationscreen";
    g.currentScreen = "location_locked";
    g.buttonClicked = "worldmap_cannonkaboom_locked";
    NavigButtonTapped();
    NavigScreenShown();
    Sound(ScreenCue::DISABLE_BTN);
  } else if (levelID == 2) {
    RunEvent(EventName::Navig_Location_Locked);
    g.buttonClicked = "worldmap_dragonburp_locked";
    NavigButtonTapped();
    // Castle 2 is offered for unlocking only once castle 1 is open. Until then a simpler popup
    // names castle 1 as the one to open first, and the ids for purchase and video stay as they
    // were.
    if (IsCastleOpen(0)) {
      FillInfoPopup(2);
      g.sourceScreen = "locationscreen";
      g.currentScreen = "location_locked";
      NavigScreenShown();
    } else {
      SetText(levelInfoTextPreUnlock,
              std::string("Unlock '") + ctx().aiHandler.mapLocation[1] + "' first\nto reveal this location");
      SetText(levelNamePreUnlock, "DRAGON BURP");
      Show(levelInfoPopupPreUnlock, true);
      EnableUi(levelInfoPopupPreUnlock);
    }
    Sound(ScreenCue::DISABLE_BTN);
  } else {
    // An unknown id leaves here, so no FTUE step is reported for it.
    return;
  }
  flurry.ReportFtueStep(14, P().param5.LocationNumber());
}

void LevelSelection::FillInfoPopup(int castle) {
  // The castle before this one earns the unlock. For castle 2, k is 1: the text takes
  // minLevelScore[1] and the name of castle 1, while the title below uses the castle's own entry,
  // 2.
  const size_t k = static_cast<size_t>(castle - 1);
  SetText(levelInfoText, "Score " + MinScoreText(k) + " in '" + ctx().aiHandler.mapLocation[k] + "'\nto unlock");
  SetText(levelName, mapLocation[static_cast<size_t>(castle)]);
  // Both are set because the player may pick either way; ProceedPurchase and
  // UnlockLevelAfterAdWatch read them later.
  levelIDForAdWatch = levelIDForIAP = castle;
  const std::string& price = ctx().global.localizedPriceValue[k];
  // Without a localized price the text keeps what it showed before.
  if (!price.empty()) Purchases().SetPriceText(price + " +");
  showUnlockLevelInfoPopUpMenu();
}

void LevelSelection::showUnlockLevelInfoPopUpMenu() {
  Show(levelInfoPopup, true);
  EnableUi(levelInfoPopup);
  const auto& ads = Ads().AdsValues();
  // The video button needs both settings to allow it. The other button takes its place otherwise,
  // so exactly one of the two is shown.
  const bool video = !ads.removeRewardAdsWithIap && ads.showRewardedVideoAdsInPlacement.newLocationUnlock;
  Show(watchVideoAdsButton, video);
  Show(noAdsButton, !video);
}

void LevelSelection::CloseLevelInfoPopup() {
  Sound(ScreenCue::UI_BTN);
  Show(levelInfoPopup, false);
  Show(levelInfoPopupPreUnlock, false);
  EnableUi(levelScreen);
  Global& g = ctx().global;
  // Tells which castle's popup is closing; after a tap on castle 0 the button name is left
  // unchanged.
  if (helpButtonID == 1) g.buttonClicked = "worldmap_cannonkaboom_close";
  if (helpButtonID == 2) g.buttonClicked = "worldmap_dragonburp_close";
  NavigButtonTapped();
}

void LevelSelection::OnClickLevelBuy() {
  Sound(ScreenCue::UI_BTN);
  if (Online()) {
    // The product is chosen when the delayed call runs, from the levelIDForIAP of that moment.
    Invoke("ProceedPurchase", 0.2f);
  } else if (root().mainMenu) {
    root().mainMenu->CallMethod("ShowNoInternetConnectionPopup");
  }
}

void LevelSelection::ProceedPurchase() {
  Global& g = ctx().global;
  if (levelIDForIAP == 1) {
    Purchases().ProceedToPurchase("ram_level2");
    g.buttonClicked = "worldmap_cannonkaboom_buy";
  } else if (levelIDForIAP == 2) {
    Purchases().ProceedToPurchase("ram_level3");
    g.buttonClicked = "worldmap_dragonburp_buy";
  } else {
    return;
  }
  g.currentScreen = "locationselect";
  ctx().analytics.flurry.SendEvent(EventName::Iap_Funnel_Start, P().param5.TopScore(), P().param6.UnlockedTill(),
                                   P().param7.LocationNumber(), P().param8.CurrentScreen(), P().param9.Button());
}

void LevelSelection::OnClickWatchAdsToUnlockLevel() {
  if (!Ads().AdsValues().showRewardedVideoAdsInPlacement.newLocationUnlock) return;
  // The count moves only in the callback, not on the tap.
  Ads().ShowRewardedVideo("new_location_unlock", [this] { OnAdWatchSuccess(); });
}

void LevelSelection::OnAdWatchSuccess() {
  Global& g = ctx().global;
  g.set_adWatchCount(g.adWatchCount() + 1);
  const int32_t left = Ads().AdsValues().castleUnlockCounter - g.adWatchCount();
  SetText(adWatchCounterText, std::to_string(left));
  // With a counter of 5, the fifth video leaves 5 - 5 = 0 and opens the castle; any earlier one
  // only updates the text.
  if (left == 0) UnlockLevelAfterAdWatch();
}

void LevelSelection::UnlockLevelAfterAdWatch() {
  Global& g = ctx().global;
  // Reset before the castle is opened, so the next castle starts again from the full counter.
  g.set_adWatchCount(0);
  SetText(adWatchCounterText, std::to_string(Ads().AdsValues().castleUnlockCounter));
  if (levelIDForAdWatch == 1) {
    // The purchase flag is set along with the unlock because ShowLevelBestScore would close the
    // castle again on the next entry if its score is not reached and it does not count as bought.
    g.isPurchasedLevel2 = true;
    g.levelsUnlocked[0] = true;
    ctx().analytics.fb.SendCastleUnlockAnalytic(2);
    g.buttonClicked = "worldmap_cannonkaboom_buy";
  } else if (levelIDForAdWatch == 2) {
    g.isPurchasedLevel3 = true;
    g.levelsUnlocked[1] = true;
    ctx().analytics.fb.SendCastleUnlockAnalytic(3);
    g.buttonClicked = "worldmap_dragonburp_buy";
  }
  // Leaves the redraw to the next Update, which also closes the popup through UpdateMap.
  ctx().statics.checkForMapUpdate = true;
  g.SaveUnlockedLevels();
  g.SaveGamePrefs();
}

void LevelSelection::ShowHelp(int ID) {
  // The id indexes both the pages and the button names, so anything outside 0 to 2 is dropped.
  if (ID < 0 || ID > 2) return;
  static constexpr const char* kButton[3] = {"worldmap_spearfear_help", "worldmap_cannonkaboom_help",
                                             "worldmap_dragonburp_help"};
  Show(onBoardingScreen[static_cast<size_t>(ID)], true);
  EnableUi(onBoardingScreen[static_cast<size_t>(ID)]);
  Global& g = ctx().global;
  g.buttonClicked = kButton[ID];
  g.sourceScreen = "locationscreen";
  g.currentScreen = "help";
  NavigButtonTapped();
  NavigScreenShown();
  Sound(ScreenCue::UI_BTN);
}

void LevelSelection::OnHelpCloseButton() {
  for (auto* page : onBoardingScreen)
    if (Shown(page)) Show(page, false);
  EnableUi(levelScreen);
  Sound(ScreenCue::UI_BTN);
}

bool LevelSelection::PlayServicesSignedIn() { return root().playServices().SignedIn(); }

void LevelSelection::OnSettingClick() {
  Global& g = ctx().global;
  SetText(settingsMenuVersionNumber, "v" + ctx().clientVersion);
  // Switched off while the settings are open; every way of closing them has to switch it on again.
  if (g.isEnergyEnabled()) Energy().SetPlusButtonEnabled(false);
  if (root().deathMenu) root().deathMenu->updateGooglePlayBtn();
  UpdateSocialButton();
  Sound(ScreenCue::UI_BTN);
  Show(settingPopup, true);
  EnableUi(settingPopup);
  // The settings also open over the results screen, so the current state decides the FTUE step and
  // the source reported.
  if (root().menuSystem && root().menuSystem->CurrentStateID() == StateID::LevelSelectionState) {
    FtueStep(12);
    g.sourceScreen = "locationscreen";
  } else {
    FtueStep(24);
    g.sourceScreen = "game_over";
  }
  g.currentScreen = "settings";
  NavigScreenShown();
}

void LevelSelection::OnSettingClose() {
  if (Ads().AdsValues().showInterstitialAdsInPlacements.closingSettingsUI)
    Ads().ShowInterstitial("closing_settings_UI");
  Sound(ScreenCue::UI_BTN);
  Show(settingPopup, false);
  if (ctx().global.isEnergyEnabled()) Energy().SetPlusButtonEnabled(true);
  const StateID current = root().menuSystem ? root().menuSystem->CurrentStateID() : StateID::NullStateID;
  // Input returns to the screen under the popup, which may be the map or the results.
  if (current == StateID::LevelSelectionState) EnableUi(levelScreen);
  if (current == StateID::DeathMenuState) EnableUi(deathScreen);
}

void LevelSelection::OnClickSoundButton() {
  if (!ToggleSound()) return;
  const StateID current = root().menuSystem ? root().menuSystem->CurrentStateID() : StateID::NullStateID;
  // Starts the sound of the screen under the popup again: two cues for the results, one for the
  // map.
  if (current == StateID::DeathMenuState) {
    Sound(ScreenCue::IN_GAME_BG);
    Sound(ScreenCue::GAME_OVER_LOOP);
  } else {
    Sound(ScreenCue::MENU_BG);
  }
}

void LevelSelection::OnClickGooglePlayBtn() {
  GamesServiceButton("locationscreen");
  if (root().deathMenu) root().deathMenu->updateGooglePlayBtn();
  UpdateSocialButton();
}

void LevelSelection::UpdateSocialButton() {
  // The sign-in button and the two service buttons exclude each other, so one answer sets all
  // three.
  const bool signedIn = PlayServicesSignedIn();
  Show(googlePlayGamesButton, !signedIn);
  Show(showLeaderboardButton, signedIn);
  Show(showAchievementButton, signedIn);
}

void LevelSelection::OnClickLeaderboardButton() {
  Sound(ScreenCue::UI_BTN);
  // Offline, the notice replaces everything below, so no FTUE step is reported and the screen
  // names keep their values.
  if (!Online()) {
    NoInternetNotice("locationscreen");
    return;
  }
  Global& g = ctx().global;
  FtueStep(9);
  g.sourceScreen = "locationscreen";
  g.currentScreen = "leaderboards";
  root().playServices().DisplayLeaderboard();
  NavigScreenShown();
}

void LevelSelection::OnClickAchievementButton() {
  Sound(ScreenCue::UI_BTN);
  if (!Online()) {
    NoInternetNotice("locationscreen");
    return;
  }
  Global& g = ctx().global;
  FtueStep(10);
  g.sourceScreen = "locationscreen";
  g.currentScreen = "achievements";
  root().playServices().DisplayAchievement();
  NavigScreenShown();
}

void LevelSelection::OnBackButtonUsed() {
  if (IgnoreInactiveBack()) return;
  // While the blocker covers a starting run, a back press does nothing unless the login popup is
  // up, which it then closes. Without either, the castle popup goes before the item popup, and
  // OnBack runs only when neither is shown.
  if (!Shown(buttonBlocker) && !Energy().LoginSuccessPopupShown()) {
    DeathMenuState* death = root().deathMenu;
    if (death && Shown(death->levelUnlockPopup))
      death->OnClickLevelUnlockedPopup();
    else if (death && Shown(death->itemUnlockPopup))
      death->OnClickCollectiblePopup();
    else
      OnBack();
  } else if (Energy().LoginSuccessPopupShown()) {
    Energy().OnClickLoginSuccessPopup();
  }
}

// Closes one layer per press in a fixed order: help pages, castle info, energy, statistics,
// settings, daily reward. Only with none of them open does the press count towards leaving the
// game. The early returns also skip the button sound at the end.
void LevelSelection::OnBack() {
  FtueStep(8);
  bool anyHelp = false;
  for (auto* page : onBoardingScreen) {
    if (Shown(page)) {
      Show(page, false);
      anyHelp = true;
    }
  }
  if (anyHelp) {
    EnableUi(levelScreen);
    return;
  }
  if (Shown(levelInfoPopup) || Shown(levelInfoPopupPreUnlock)) {
    Show(levelInfoPopup, false);
    Show(levelInfoPopupPreUnlock, false);
    EnableUi(levelScreen);
    return;
  }
  if (Energy().EnergyPopupShown()) {
    Energy().SetPlusButtonEnabled(true);
    Energy().CloseEnergyPopup();
    return;
  }
  if (Missions().StatisticsScreenShown()) {
    Missions().HideStatisticsScreen();
    return;
  }
  if (Shown(settingPopup)) {
    // Undoes the switch-off of OnSettingClick, since this path does not go through OnSettingClose;
    // without it the plus button would stay disabled.
    Energy().SetPlusButtonEnabled(true);
    Show(settingPopup, false);
    EnableUi(levelScreen);
    return;
  }
  if (Shown(dailyRewardPopUp)) {
    Show(dailyRewardPopUp, false);
    EnableUi(levelScreen);
  } else {
    ExitDoublePress(true);
  }
  Sound(ScreenCue::UI_BTN);
}

}  // namespace ir::game
