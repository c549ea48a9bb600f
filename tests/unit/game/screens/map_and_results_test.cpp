// The castle map's unlock rule, castle choice and popups, and the results
// screen's popup chain, share text and day bookkeeping.
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace ir::game {
namespace {

class MapTest : public ::testing::Test, public testing::ScreensFixture {
protected:
  // At 30 frames a second ten frames last about 0.33 s, just past the guard; nine would land on
  // its boundary. A test of the guard itself has to call Build without this wait.
  void OpenMap() {
    Build();
    Frames(10);  // castle choices are ignored for 0.3 s after entry
  }
};

// A castle's openness is worked out again when the map opens. In the last row the stored flag is
// true, but 19 is below 20 and nothing was bought, so the flag is cleared and the cleared value is
// saved.
TEST_F(MapTest, UnlockRuleFollowsBestsAndPurchases) {
  struct Case {
    int64_t best0;
    bool purchased2, storedUnlocked;
    bool open;
  } cases[] = {
      {20, false, false, true},  // exactly minLevelScore[0]
      {19, false, false, false},
      {19, true, false, true},   // bought: stays open whatever the score
      {19, false, true, false},  // unlocked by score only: locked again
  };
  for (const auto& c : cases) {
    // The values are both set and saved, so memory and stored preferences agree before the map
    // opens, whichever of them it reads.
    global.levelHighestScore = {c.best0, 0, 0};
    global.SaveLevelHighScore();
    global.levelsUnlocked = {c.storedUnlocked, false};
    global.SaveUnlockedLevels();
    global.isPurchasedLevel2 = c.purchased2;
    global.SaveGamePrefs();
    OpenMap();
    // A bought castle may be open while its unlock flag stays false, so the two are combined here.
    EXPECT_EQ(global.levelsUnlocked[0] || global.isPurchasedLevel2, c.open) << c.best0;
    Global fresh{prefs, settings, logger};
    fresh.LoadUnlockedLevels();
    // In the bought row c.open is true, but 19 is below 20, so the expected stored flag is false:
    // a purchase opens the castle without being written down as an unlock by score.
    EXPECT_EQ(fresh.levelsUnlocked[0], c.open && !(c.purchased2 && c.best0 < 20)) << "saved";
  }
}

TEST_F(MapTest, ChoosingAnOpenCastleReloadsIntoTheBattle) {
  OpenMap();
  const int loads = engine.sceneManager().loadCount();
  root->levelSelection->OnCastleSelect(0);
  EXPECT_TRUE(global.isGamePlayState);
  EXPECT_EQ(global.maxEnemy, 3);
  EXPECT_EQ(battle.sounds.back(), ScreenCue::PLAY_BTN);
  // This is the flag that the battle screen requires before it reports a beaten high score.
  EXPECT_TRUE(global.ftueEventCalled[14]);
  Frames(2);
  EXPECT_EQ(engine.sceneManager().loadCount(), loads + 1);
  EXPECT_EQ(current(), StateID::InGameMenuState);
}

TEST_F(MapTest, ChoicesAreIgnoredRightAfterEntry) {
  // Build alone leaves the map at the very start of its guard, so the choice below arrives too
  // early and must change nothing.
  Build();
  root->levelSelection->OnCastleSelect(0);
  EXPECT_FALSE(global.isGamePlayState);
  EXPECT_EQ(root->levelSelection->helpButtonID, 0);
}

// The guard has to restart whenever the map is entered. One that was measured only from the first
// entry would have run out long before the second.
TEST_F(MapTest, ChoicesAreIgnoredRightAfterEveryEntry) {
  OpenMap();
  for (int entry = 2; entry <= 3; ++entry) {
    fsm().changeState(StateID::DeathMenuState, false);
    // Ten frames on the results screen outlast the guard, so a timer left running from the earlier
    // entry would let the next choice through.
    Frames(10);
    fsm().changeState(StateID::LevelSelectionState, false);
    root->levelSelection->OnCastleSelect(0);
    EXPECT_FALSE(global.isGamePlayState) << "entry " << entry;
    Frames(5);  // 0.17 s
    root->levelSelection->OnCastleSelect(0);
    EXPECT_FALSE(global.isGamePlayState) << "entry " << entry;
  }
  // Together with the last five frames of the loop this makes ten since the third entry, about
  // 0.33 s, so the choice is accepted now.
  Frames(5);
  root->levelSelection->OnCastleSelect(0);
  EXPECT_TRUE(global.isGamePlayState);
}

// The third castle opens on its own purchase, whether or not the second is bought, and each castle
// sets its own enemy limit: 5 for castle 1 and 6 for castle 2.
TEST_F(MapTest, EveryCastleTheMapDrawsOpenStarts) {
  // Bought, though the stored unlock flag is clear and the score would not open it.
  struct Case {
    int castle;
    bool purchased2, purchased3;
    int maxEnemy;
  } cases[] = {{1, true, false, 5}, {2, false, true, 6}, {2, true, true, 6}};
  for (const Case& c : cases) {
    global.levelHighestScore = {0, 0, 0};
    global.SaveLevelHighScore();
    global.levelsUnlocked = {false, false};
    global.SaveUnlockedLevels();
    global.isPurchasedLevel2 = c.purchased2;
    global.isPurchasedLevel3 = c.purchased3;
    // The row before ended with the flag true, so it is cleared to keep the check below from
    // passing on an old value.
    global.isGamePlayState = false;
    OpenMap();
    root->levelSelection->OnCastleSelect(c.castle);
    EXPECT_TRUE(global.isGamePlayState) << "castle " << c.castle;
    EXPECT_EQ(global.levelId, c.castle);
    EXPECT_EQ(global.maxEnemy, c.maxEnemy);
    EXPECT_EQ(battle.sounds.back(), ScreenCue::PLAY_BTN);
  }
}

// Castle 2 depends on castle 1 being open, and a purchase counts for that as much as a score does.
// With castle 1 bought, choosing castle 2 leads to its own offer.
TEST_F(MapTest, CastleTwoAfterABoughtCastleOneOffersItself) {
  global.isPurchasedLevel2 = true;
  OpenMap();
  root->levelSelection->OnCastleSelect(2);
  EXPECT_FALSE(global.isGamePlayState);
  EXPECT_TRUE(panels.levelInfoPopup->activeSelf()) << "the offer, not 'unlock Cannon Kaboom first'";
  EXPECT_FALSE(panels.preUnlock->activeSelf());
  EXPECT_EQ(root->levelSelection->levelIDForIAP, 2);
}

TEST_F(MapTest, TooLittleEnergyOnlyPlaysTheSound) {
  // The energy system is switched on and reports a shortage, so the choice of an otherwise open
  // castle is turned down.
  global.set_isEnergyEnabled(true);
  energy.enoughEnergy = false;
  OpenMap();
  const int loads = engine.sceneManager().loadCount();
  root->levelSelection->OnCastleSelect(0);
  EXPECT_EQ(battle.sounds.back(), ScreenCue::PLAY_BTN);
  EXPECT_FALSE(global.isGamePlayState);
  // A refused choice must not count as the first castle chosen, since the battle's high score
  // event depends on this flag.
  EXPECT_FALSE(global.ftueEventCalled[14]);
  // An accepted choice has reloaded the scene after two frames, so the same wait shows that no
  // load is pending here.
  Frames(2);
  EXPECT_EQ(engine.sceneManager().loadCount(), loads);
  EXPECT_EQ(current(), StateID::LevelSelectionState);
}

TEST_F(MapTest, CastleTwoBeforeCastleOneShowsThePreUnlockPopup) {
  OpenMap();
  // Events sent while the map was opening are dropped, so the counts below belong to the choice
  // alone.
  events->Clear();
  root->levelSelection->OnCastleSelect(2);
  EXPECT_TRUE(panels.preUnlock->activeSelf());
  EXPECT_FALSE(panels.levelInfoPopup->activeSelf());
  EXPECT_EQ(EventCount("navig_screen_shown"), 0);
  EXPECT_EQ(EventCount("navig_location_locked"), 1);
  EXPECT_EQ(battle.sounds.back(), ScreenCue::DISABLE_BTN);
  fsm().DeliverBackPress();
  EXPECT_FALSE(panels.preUnlock->activeSelf()) << "one press closes the popup";
  // Zero means the press was used up by the popup and did not also count as the first of the two
  // presses that leave the game.
  EXPECT_EQ(root->levelSelection->ExitValue(), 0);
}

TEST_F(MapTest, LockedCastleOneShowsTheOffer) {
  OpenMap();
  root->levelSelection->OnCastleSelect(1);
  EXPECT_TRUE(panels.levelInfoPopup->activeSelf());
  EXPECT_EQ(root->levelSelection->levelIDForIAP, 1);
  EXPECT_EQ(EventCount("navig_screen_shown"), 1);
}

// Each finished video adds one to the count. The one that reaches castleUnlockCounter buys the
// castle, sets its unlock flag and puts the count back to 0, so the next castle starts from
// nothing.
TEST_F(MapTest, LastVideoUnlocksTheOfferedCastle) {
  OpenMap();
  root->levelSelection->levelIDForAdWatch = 1;
  // The number is read from the advertising values, so the test follows the setting instead of
  // fixing a number of videos.
  const int needed = ads.AdsValues().castleUnlockCounter;
  for (int i = 0; i < needed - 1; ++i) root->levelSelection->OnAdWatchSuccess();
  EXPECT_FALSE(global.isPurchasedLevel2);
  EXPECT_EQ(global.adWatchCount(), needed - 1);
  root->levelSelection->OnAdWatchSuccess();
  EXPECT_TRUE(global.isPurchasedLevel2);
  EXPECT_TRUE(global.levelsUnlocked[0]);
  EXPECT_EQ(global.adWatchCount(), 0);
  // The callback only raises this flag. The map redraws and clears it on its next frame, which is
  // why one frame is run before the second check.
  EXPECT_TRUE(statics.checkForMapUpdate);
  Frames(1);
  EXPECT_FALSE(statics.checkForMapUpdate) << "the map updated itself";
}

// Opening the map highlights the castle in levelId and scrolls to it: x is -30 for castle 2 and
// 280 for castle 1.
TEST_F(MapTest, ReturnFromCastleTwoHighlightsItAndScrolls) {
  global.levelHighestScore = {50, 50, 0};
  global.SaveLevelHighScore();
  global.levelId = 2;
  OpenMap();
  EXPECT_EQ(root->levelSelection->highlightedCastle(), 2);
  EXPECT_FLOAT_EQ(root->levelSelection->levelScreenScrollRect->transform().localPosition().x, -30.0f);
  global.levelId = 1;
  // Called directly after levelId changes, to show that a redraw recomputes highlight and scroll
  // position without entering the screen again.
  root->levelSelection->UpdateMap();
  EXPECT_EQ(root->levelSelection->highlightedCastle(), 1);
  EXPECT_FLOAT_EQ(root->levelSelection->levelScreenScrollRect->transform().localPosition().x, 280.0f);
}

// The settings popup is run by the map's state even when it opens over the results. On closing,
// the focus must follow the screen that is current, so the results button is expected and not one
// on the map.
TEST_F(MapTest, SettingsOverTheResultsReturnTheFocusThere) {
  Build(true);
  fsm().changeState(StateID::DeathMenuState, false);
  root->levelSelection->OnSettingClick();
  EXPECT_TRUE(panels.settingPopup->activeSelf());
  EXPECT_TRUE(global.ftueEventCalled[24]);
  root->levelSelection->OnSettingClose();
  EXPECT_FALSE(panels.settingPopup->activeSelf());
  ASSERT_NE(eventSystem().firstSelectedGameObject, nullptr);
  EXPECT_EQ(eventSystem().firstSelectedGameObject->name(), "DeathMenuButton");
}

class ResultsTest : public ::testing::Test, public testing::ScreensFixture {
protected:
  // The death is set before the change of state because the results screen does its work on entry.
  // That work is finished when changeState returns, so tests can check it without running a frame.
  void Die() {
    Build(true);
    battle.dead = true;
    fsm().changeState(StateID::DeathMenuState, false);
  }
};

TEST_F(ResultsTest, EntrySavesTheRunAndCountsTheDeath) {
  // With castle 2 chosen before the death, the entry must leave isDeathInDragonBurp set.
  global.levelId = 2;
  Die();
  Global fresh{prefs, settings, logger};
  fresh.LoadGamePrefs();
  EXPECT_FALSE(fresh.isGamePlayState);
  EXPECT_EQ(global.deathCounter(), 1);
  EXPECT_TRUE(global.isDeathInDragonBurp());
  EXPECT_EQ(EventCount("game_over"), 1);
  EXPECT_EQ(EventCount("performance_gameplay_over"), 1);
  EXPECT_TRUE(panels.deathMenu->activeSelf());
  EXPECT_EQ(battle.calls.back(), "DisableAttackCollisions");
}

// With the threshold at 2, the first death makes no check, the second makes one and the third
// another, giving running totals of 0, 1 and 2. The check is repeated from the threshold on, not
// made once.
TEST_F(ResultsTest, DeathAchievementsAreCheckedFromTheirThreshold) {
  tables.AchievementManager.achievementUnlockValue[9] = 2;
  global.set_deathCounter(0);
  for (int expected : {0, 1, 2}) {
    Die();
    EXPECT_EQ(trace.CountSeam("AchievementManager.CheckAchievement"), expected);
  }
}

// With the threshold at 2 the counter goes 1, 1, 2, 3 and the checks total 0, 0, 1, 2. The second
// run is the telling one: had it been counted without beating the best, the counter would have
// reached 2 and a check would have appeared too early.
TEST_F(ResultsTest, RunsThatBeatTheBestCountTowardsTheirAchievement) {
  tables.AchievementManager.achievementUnlockValue[8] = 2;
  const std::vector<std::pair<bool, int>> runs = {{true, 0}, {false, 0}, {true, 1}, {true, 2}};
  for (auto [beaten, checks] : runs) {
    Build(true);  // the run starts with the flag cleared
    // Die is not used here, because the flag has to be set after the build and before the results
    // screen reads it on entry.
    global.beatenHighScoreThisGame = beaten;
    battle.dead = true;
    fsm().changeState(StateID::DeathMenuState, false);
    EXPECT_EQ(trace.CountSeam("AchievementManager.CheckAchievement"), checks);
  }
  EXPECT_EQ(global.beatHighScoreCounter(), 3);
}

// One popup shows at a time, and each back press closes it and opens the next that is due. Four
// steps need three presses, since the first popup is already up on entry.
TEST_F(ResultsTest, PopupChainRunsItemRankCastleThenPanel) {
  missions.SetAnyItemUnlocked(true);
  missions.rankUpgrade = true;
  Build(true);
  root->deathMenu->isLevelUnlocked = true;
  fsm().changeState(StateID::DeathMenuState, false);
  std::vector<std::string> seen;
  // Item and rank share one popup object. While the rank upgrade is still pending the popup shows
  // the item; once it has been taken the same popup shows the rank. The popups are asked before
  // the results panel, so a panel that is active along with one is not recorded.
  auto snapshot = [&] {
    if (panels.itemPopup->activeSelf())
      seen.push_back(missions.IsRankUpgrade() ? "item" : "rank");
    else if (panels.castlePopup->activeSelf())
      seen.push_back("castle");
    else if (panels.deathMenu->activeSelf())
      seen.push_back("panel");
  };
  snapshot();
  for (int press = 0; press < 3; ++press) {
    fsm().DeliverBackPress();  // a back press advances the chain as a tap does
    snapshot();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"item", "rank", "castle", "panel"}));
  EXPECT_EQ(trace.CountSeam("MissionMenuState.SetUnlockMissionFlag"), 1);
}

// Castle 2 is the last, so there is no further castle to announce. From castle 1 the same call
// does raise the flag, which shows that the first result comes from the castle and not from the
// setup.
TEST_F(ResultsTest, NoCastlePopupForTheLastCastle) {
  global.levelId = 2;
  Build(true);
  root->deathMenu->DisplayNewLevelUnlocked();
  EXPECT_FALSE(root->deathMenu->isLevelUnlocked);
  global.levelId = 1;
  root->deathMenu->DisplayNewLevelUnlocked();
  EXPECT_TRUE(root->deathMenu->isLevelUnlocked);
}

TEST_F(ResultsTest, HomeWithSettingsOpenOnlyClosesThem) {
  Die();
  panels.settingPopup->SetActive(true);
  // The results screen closes the popup through its own pointer, which is set here to the popup
  // the test opened.
  root->deathMenu->settingPopup = panels.settingPopup;
  root->deathMenu->onClickHome();
  EXPECT_FALSE(panels.settingPopup->activeSelf());
  EXPECT_EQ(current(), StateID::DeathMenuState);
  root->deathMenu->onClickHome();
  EXPECT_EQ(current(), StateID::LevelSelectionState);
}

TEST_F(ResultsTest, RetryReloadsThroughTheHerosReplay) {
  Die();
  root->deathMenu->OnClickReplayGame();
  // Fifteen frames, half a second, give the replay time to pass through the hero and come back to
  // a running game.
  Frames(15);
  EXPECT_TRUE(global.isGamePlayState);
  EXPECT_TRUE(global.dontCheckStateOnInterrupt);
  EXPECT_EQ(EventCount("game_restart"), 1);
  // The whole call list is searched because the frames after the replay may have added further
  // calls.
  EXPECT_NE(std::find(battle.calls.begin(), battle.calls.end(), "OnClickReplay"), battle.calls.end());
}

// A score of 0 drops the sentence about the run and keeps the best. In both forms the link follows
// on a line of its own.
TEST(ResultsShare, TextForScoreZeroOmitsTheRun) {
  EXPECT_EQ(DeathMenuState::ShareTextFor(0, 12, "URL"), "My high score is 12 in Iron Rampart. Can you beat it?\nURL");
  EXPECT_EQ(DeathMenuState::ShareTextFor(5, 12, "URL"),
            "I just scored 5 in Iron Rampart and my high score is 12. Can you beat it?\nURL");
}

// Only the day number is compared, and it must be greater than the stored one. From 4 to 5 the
// date is stored. With nothing stored, today's date is taken over without asking for a store.
TEST(ResultsDay, OnlyTheDayOfMonthAdvancesIt) {
  using platform::DateTime;
  // Day 1 is below the current day of the unreadable row, so falling back to this date makes 5
  // count as an advance: store and parseFailed are then both true.
  const DateTime previous{2026, 1, 1, 0, 0, 0};
  struct Case {
    std::optional<std::string> stored;
    DateTime now;
    bool store, failed;
    int keptDay;
  } cases[] = {
      {std::nullopt, {2026, 3, 5, 10, 0, 0}, false, false, 5},
      {"03/04/2026 09:00:00", {2026, 3, 5, 10, 0, 0}, true, false, 5},
      {"03/05/2026 09:00:00", {2026, 3, 5, 10, 0, 0}, false, false, 5},
      {"01/31/2026 09:00:00", {2026, 2, 1, 10, 0, 0}, false, false, 31},  // 31 -> 1 does not advance
      {"garbage", {2026, 3, 5, 10, 0, 0}, true, true, 5},                 // previous (day 1) kept, then advanced
  };
  for (const auto& c : cases) {
    auto r = DeathMenuState::CurrentDay(c.stored, previous, c.now);
    EXPECT_EQ(r.store, c.store) << c.stored.value_or("none");
    EXPECT_EQ(r.parseFailed, c.failed);
    EXPECT_EQ(r.savedDate.day, c.keptDay);
  }
}

}  // namespace
}  // namespace ir::game
