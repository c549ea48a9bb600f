// The battle and pause screens: high scores during the run, the castle
// unlock, pause, focus loss and the countdown.
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace ir::game {
namespace {

// GoogleTest runs each test on a new object of this class, so the fixture's globals, stored
// preferences, battle double and recorded events do not carry over from one test to the next.
class BattleScreensTest : public ::testing::Test, public testing::ScreensFixture {
protected:
  // The castle is chosen before Build, so the screens are created with it already in place. ready
  // is set after Build and marks the run as begun; tests that need the moment before the run call
  // Build themselves and leave it false.
  void StartRun(int castle = 0) {
    global.levelId = castle;
    Build(true);
    battle.ready = true;
  }
};

TEST_F(BattleScreensTest, DrivesTheDirectorOnlyWhileCurrent) {
  StartRun();
  EXPECT_EQ(battle.calls.front(), "ShowFightPopup");
  Frames(5);
  // Both counters are read after five running frames and must be above zero, otherwise the
  // equality after the pause would also hold for a director that was never driven.
  const int updates = battle.updates, steps = battle.fixedUpdates;
  EXPECT_GT(updates, 0);
  EXPECT_GT(steps, 0);
  root->inGame->OnClickPauseGame();
  Frames(5);
  EXPECT_EQ(battle.updates, updates);
  EXPECT_EQ(battle.fixedUpdates, steps);
  EXPECT_EQ(EventCount("game_start"), 1);
  EXPECT_EQ(EventCount("game_pause"), 1);
}

TEST_F(BattleScreensTest, ARunPassingTheUnlockScoreUnlocksOnce) {
  StartRun();
  global.currentScore = 19;
  Frames(2);
  EXPECT_FALSE(global.levelsUnlocked[0]);
  global.currentScore = 20;  // exactly minLevelScore[0]
  Frames(2);
  // A second score above the threshold gives the unlock another chance to fire. The event count
  // must still be 1, while the best has to follow the score to 25.
  global.currentScore = 25;
  Frames(2);
  EXPECT_TRUE(global.levelsUnlocked[0]);
  EXPECT_EQ(EventCount("progression_location_unlocked"), 1);
  EXPECT_TRUE(root->deathMenu->isLevelUnlocked);
  EXPECT_EQ(ai.mapLocationUnlocked, "Cannon Kaboom");
  EXPECT_EQ(ai.scoreRequired, "20");
  EXPECT_TRUE(ai.pushFlurryEventForMapUnlock);
  EXPECT_EQ(global.levelHighestScore[0], 25);
  EXPECT_EQ(global.KESTRELST(), 25);
  // A second Global over the same preferences sees stored values only. Reading 25 here, with the
  // run still going, shows that the save does not wait for the results screen.
  Global fresh{prefs, settings, logger};
  fresh.LoadLevelHighScore();
  EXPECT_EQ(fresh.levelHighestScore[0], 25) << "the castle best is stored at once";
}

// Flag 14 is the one that choosing a castle on the map sets. With it clear no event is sent,
// though beatenHighScoreThisGame is still raised. With it set, score 3 sends one event, 4 adds
// none within the same entry, and 5 after pause and resume sends the second, giving 2.
TEST_F(BattleScreensTest, HighScoreBeatenOncePerEntryAndOnlyAfterACastleWasChosen) {
  struct Case {
    bool castleChosenBefore;
    int expected;
  } cases[] = {{false, 0}, {true, 2}};
  for (const auto& c : cases) {
    events->Clear();
    // The best is put back to 0 so that score 3 beats it in both rows; the first row leaves it
    // higher.
    global.set_KESTRELST(0);
    global.ftueEventCalled[14] = c.castleChosenBefore;
    global.SaveFlurryFirstTimeEvents();
    StartRun();
    global.currentScore = 3;
    Frames(3);
    global.currentScore = 4;
    Frames(3);
    root->inGame->OnClickPauseGame();
    root->pauseMenu->OnClickResumeButton();
    // Resuming leaves the time scale at 0, and the battle double runs no countdown, so the test
    // has to start the clock itself.
    engine.time().SetTimeScale(1);  // the director's countdown has run
    global.currentScore = 5;
    Frames(3);
    EXPECT_EQ(EventCount("progression_highscore_beaten"), c.expected) << c.castleChosenBefore;
    EXPECT_TRUE(global.beatenHighScoreThisGame);
  }
}

TEST_F(BattleScreensTest, CoinLabelReadsZero) {
  StartRun();
  auto& label = engine.activeScene()->CreateGameObject("Coin").AddComponent<engine::Text>();
  // The label is made after Build and handed over directly, so the battle screen picks it up on
  // its next frames.
  root->inGame->currentCoin = &label;
  Frames(2);
  EXPECT_EQ(label.text(), "0");
}

TEST_F(BattleScreensTest, BackBeforeTheRunLeavesForTheMap) {
  Build(true);
  // With the director not ready, the back press leaves the screen instead of pausing, and the
  // fight popup must not have been shown on the way.
  battle.ready = false;
  fsm().DeliverBackPress();
  EXPECT_EQ(current(), StateID::LevelSelectionState);
  EXPECT_FALSE(battle.fightShown);
}

TEST_F(BattleScreensTest, PauseStopsTheClockAndResumeArmsTheCountdown) {
  StartRun();
  root->inGame->OnClickPauseGame();
  EXPECT_EQ(current(), StateID::PauseMenuState);
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  EXPECT_TRUE(battle.paused);
  EXPECT_FALSE(battle.enableBtns);
  EXPECT_TRUE(global.isGamePaused);
  // Pausing blanks the countdown label and resuming writes "3". Checking the last label after each
  // step tells the two apart.
  EXPECT_EQ(battle.countdownLabels.back(), "");
  root->pauseMenu->OnClickResumeButton();
  EXPECT_EQ(current(), StateID::InGameMenuState);
  EXPECT_FALSE(global.isGamePaused);
  EXPECT_EQ(battle.countdownLabels.back(), "3");
  EXPECT_EQ(engine.time().timeScale(), 0.0f) << "the director's countdown restores the clock";
}

TEST_F(BattleScreensTest, PauseButtonUnavailableDoesNothing) {
  StartRun();
  battle.pauseAvailable = false;
  root->inGame->OnClickPauseGame();
  EXPECT_EQ(current(), StateID::InGameMenuState);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

// The start screen is chosen from isGamePlayState, so the stored flag decides where a later start
// opens. Losing focus before the run stores false, which means the map, and regaining it stores
// true again. Both checks go through a second Global because the stored value is the one that
// matters.
TEST_F(BattleScreensTest, FocusLossBeforeTheRunSavesTheFlagWithoutPausing) {
  Build(true);
  battle.ready = false;
  engine.inputFeed().Focus(false);
  engine.Frame();
  EXPECT_EQ(current(), StateID::InGameMenuState);
  Global fresh{prefs, settings, logger};
  fresh.LoadGamePrefs();
  EXPECT_FALSE(fresh.isGamePlayState);
  engine.inputFeed().Focus(true);
  engine.Frame();
  fresh.LoadGamePrefs();
  EXPECT_TRUE(fresh.isGamePlayState);
}

TEST_F(BattleScreensTest, FocusLossDuringTheCountdownReturnsToPauseReArmed) {
  StartRun();
  root->inGame->OnClickPauseGame();
  root->pauseMenu->OnClickResumeButton();  // countdown running: the director is still paused
  ASSERT_TRUE(battle.paused);
  // Taken after the resume, so the two further labels can come only from the focus loss and not
  // from the first pause or its countdown.
  const size_t armed = battle.countdownLabels.size();
  engine.inputFeed().Focus(false);
  engine.Frame();
  EXPECT_EQ(current(), StateID::PauseMenuState);
  EXPECT_EQ(battle.countdownLabels.size(), armed + 2) << "armed before and after the change";
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
}

TEST_F(BattleScreensTest, FocusLossDuringARunPauses) {
  StartRun();
  engine.inputFeed().Focus(false);
  engine.Frame();
  EXPECT_EQ(current(), StateID::PauseMenuState);
  // The pause caused by losing focus is reported once as a button tap, although the test tapped
  // nothing.
  EXPECT_EQ(EventCount("navig_button_tapped"), 1);
}

TEST_F(BattleScreensTest, RetryReloadsIntoANewRun) {
  StartRun();
  root->inGame->OnClickPauseGame();
  // Counted after the run's own scene load, so the single extra load below belongs to the retry.
  const int loads = engine.sceneManager().loadCount();
  root->pauseMenu->OnClickRetryGame();
  // Clock, flag and restart event are checked before another frame runs: they change inside the
  // click, while the scene load waits for the next frame.
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(global.isGamePlayState);
  EXPECT_EQ(EventCount("game_restart"), 1);
  // The funnel's first retry from the pause screen says where it came from.
  const CaptureAnalyticsSink::Event* step = nullptr;
  for (const auto& e : events->events())
    if (e.name == "ftue_funnel_retry_tapped") step = &e;
  ASSERT_NE(step, nullptr);
  ASSERT_NE(step->Find("source_screen"), nullptr);
  EXPECT_EQ(*step->Find("source_screen"), "game_pause");
  engine.Frame();
  EXPECT_EQ(engine.sceneManager().loadCount(), loads + 1) << "the scene was rebuilt";
  engine.Frame();
  EXPECT_EQ(current(), StateID::InGameMenuState);
}

TEST_F(BattleScreensTest, HomeFromPauseGoesToTheMapWithoutReload) {
  StartRun(1);
  root->inGame->OnClickPauseGame();
  // Going home from the pause screen only changes the state. The same scene stays loaded, so the
  // score, the clock and the battle panel have to be reset by the change itself.
  const int loads = engine.sceneManager().loadCount();
  root->pauseMenu->onClickHome();
  engine.Frame();
  EXPECT_EQ(engine.sceneManager().loadCount(), loads);
  EXPECT_EQ(current(), StateID::LevelSelectionState);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_EQ(global.currentScore, 0);
  EXPECT_FALSE(panels.inGameMenu->activeSelf());
}

}  // namespace
}  // namespace ir::game
