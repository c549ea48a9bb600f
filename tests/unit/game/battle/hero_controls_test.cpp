/*
 * Checks what the hero's three controls do and what follows when a projectile touches the shield,
 * a tower or the hero's surroundings. A press handler sets the global player state at once and the
 * animator follows a frame later; a contact goes through the ai object's action methods, which
 * turn the projectile back or count the kill, the deflection and the mission check. Several tests
 * set the current attack and its flags by hand instead of playing up to them, so those fields must
 * be set before the call under test.
 */
#include "game/battle/ai_collision.h"
#include "unit/game/battle/battle_fixture.h"

namespace ir::game::testing {
namespace {

using HeroControls = BattleFixture;

// The projectiles' contact dispatch, with its trigger callback callable by hand.
struct ContactProbe : AICollision {
  using AICollision::AICollision;
  using AICollision::OnTriggerEnter2D;
};

TEST_F(HeroControls, ASecondQuickPressIsIgnoredSilentlyUntilTheActionHasEnded) {
  StartRun(0);
  input->OnClickLeft();
  EXPECT_EQ(global.currentAnimState, PlayerState::LEFT_BLOCK);
  EXPECT_EQ(trace.Sounds("SHIELD_BTN"), 1u);
  RunSeconds(0.3);
  // Mid-block, neither the same control nor another one is taken. The sound count shows it,
  // because an accepted press would add one.
  input->OnClickLeft();
  input->OnClickRight();
  EXPECT_EQ(trace.Sounds("SHIELD_BTN"), 1u);
  EXPECT_TRUE(hero->IsCurrentState("LEFT BLOCK"));
  // The block's end raises Enable_Button_Flag and the hero is back in idle.
  RunSeconds(0.6);
  EXPECT_TRUE(input->enableButton);
  EXPECT_EQ(global.currentAnimState, PlayerState::IDLE_1);
  input->OnClickLeft();
  EXPECT_EQ(trace.Sounds("SHIELD_BTN"), 2u);
  EXPECT_EQ(global.currentAnimState, PlayerState::LEFT_BLOCK);
}

TEST_F(HeroControls, APressRepeatingTheCurrentStatePlaysTheSoundAndStartsNothing) {
  StartRun(0);
  // Only the global state is set; the animator stays where it was. That is how the last check can
  // tell that no block was started, although the sound played.
  global.currentAnimState = PlayerState::RIGHT_BLOCK;  // not yet back to idle
  input->OnClickRight();
  EXPECT_EQ(trace.Sounds("SHIELD_BTN"), 1u);
  EXPECT_TRUE(input->enableButton);
  EXPECT_FALSE(input->check_Random_anim_id);
  Frames(1);
  EXPECT_FALSE(hero->IsCurrentState("RIGHT BLOCK"));
}

TEST_F(HeroControls, TheThirdControlJumpsOverSpearsAndRaisesTheShieldAgainstBombs) {
  struct Case {
    int kind;
    PlayerState state;
    const char* animatorState;
  } cases[] = {{kRightSpear, PlayerState::JUMP, "JUMP"},
               {kChariots, PlayerState::JUMP, "JUMP"},
               {kRightBomb, PlayerState::JUMP_BLOCK, "JUMP BLOCK"},
               {kLeftBomb, PlayerState::JUMP_BLOCK, "JUMP BLOCK"},
               {kFireBall, PlayerState::JUMP_BLOCK, "JUMP BLOCK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    StartRun(1);
    // The control picks its action from the current attack, so the kind is set after the run has
    // started and with no frame in between that could choose another.
    ai->currentAINumber = c.kind;
    input->OnClickJump();
    EXPECT_EQ(global.currentAnimState, c.state);
    EXPECT_EQ(trace.Sounds("JUMP"), 1u);
    // The global state changes within the press, but the animator needs a frame to enter the
    // matching state.
    Frames(1);
    EXPECT_TRUE(hero->IsCurrentState(c.animatorState));
    // Each case expects exactly one jump sound, so the count starts afresh.
    trace.Clear();
  }
}

TEST_F(HeroControls, NoPressIsTakenWhileTheControlsAreOff) {
  StartRun(0);
  ai->enableInGameBtns = false;
  input->OnClickLeft();
  // The common switch is restored so that the next two presses are stopped by their own button
  // alone: one not interactable, the other inactive.
  ai->enableInGameBtns = true;
  ai->InGameButtons[1]->interactable = false;
  input->OnClickRight();
  ai->InGameButtons[2]->gameObject().SetActive(false);
  input->OnClickJump();
  // A refused press is silent, unlike a press that repeats the current state.
  EXPECT_EQ(trace.Count("sound"), 0u);
  EXPECT_TRUE(input->enableButton);
  EXPECT_EQ(global.currentAnimState, PlayerState::IDLE_1);
}

TEST_F(HeroControls, ABlockedSpearFliesBackAndItsKillScoresAndCountsADeflection) {
  StartRun(0);
  ai->scriptedKind = kRightSpear;
  Frames(1);
  Release();
  // The first contact only turns the spear round, by 179 degrees; score and deflection wait for
  // the second contact, with the tower.
  ai->TowerRightArrowAction(*shield);
  EXPECT_FLOAT_EQ(ai->aiObjects[0]->localRotation(), static_cast<float>(ai->arrowRotation + 179));
  EXPECT_EQ(ai->Total_Enemies_Killed, 0);
  EXPECT_EQ(global.deflectCounter(), 0);
  EXPECT_EQ(trace.Sounds("SHIELD_BLOCK"), 1u);
  ai->TowerRightArrowAction(*towerRight);
  EXPECT_EQ(ai->Total_Enemies_Killed, 1);
  EXPECT_EQ(global.currentScore, 1);
  EXPECT_EQ(global.totalScoreCounter(), 1);
  EXPECT_EQ(global.deflectCounter(), 1);
  EXPECT_EQ(trace.Sounds("ENEMY_DEATH"), 1u);
  EXPECT_EQ(seams.missions, std::vector<int>{kRightSpear});
  // The spear is back at rest, hidden, and the next attack may be chosen.
  EXPECT_FALSE(ai->isShoot);
  EXPECT_FLOAT_EQ(ai->aiObjects[0]->localRotation(), static_cast<float>(ai->arrowRotation));
}

TEST_F(HeroControls, DeflectCountersStopAtTheirAchievementThresholds) {
  const auto& v = tables.AchievementManager.achievementUnlockValue;
  StartRun(1);
  // One below the threshold: the first kill reaches it and reports the achievement, the second
  // leaves the counter there and reports nothing more.
  global.set_bombDeflectCounter(v[22] - 1);
  for (int i = 0; i < 2; ++i) {
    // Set again on each pass, because a kill closes the attack and the next contact needs one that
    // is out.
    ai->currentAINumber = kRightBomb;
    ai->isAIWorking = true;
    ai->ChariotUpShieledAction(*towerRight);
  }
  EXPECT_EQ(global.bombDeflectCounter(), v[22]);
  EXPECT_EQ(seams.AchievementCount("Deflect_50_bombs"), 1u);
  EXPECT_EQ(ai->Total_Enemies_Killed, 2);  // the kills still score

  // Two below the threshold with four blocks: the first two reach it, the others change nothing.
  // Fireballs count at the shield contact, whereas a spear counts only once it strikes the tower.
  global.set_fireballDeflectCounter(v[19] - 2);
  for (int i = 0; i < 4; ++i) {
    ai->currentAINumber = kFireBall;
    ai->ChariotUpShieledAction(*shield);
  }
  EXPECT_EQ(global.fireballDeflectCounter(), v[19]);
  EXPECT_EQ(seams.AchievementCount("Deflect_5_fireballs"), 1u);
}

TEST_F(HeroControls, AchievementHooksReportEveryThresholdReachedAtEveryCall) {
  StartRun(0);
  // The first kill makes 100, so both kills find the 50 and 100 thresholds reached and report each
  // of them, giving two reports apiece. 250 is still out of reach.
  global.set_deflectCounter(99);
  ai->scriptedKind = kLeftSpear;
  Frames(1);
  ReleaseAndKill();
  ReleaseAndKill();
  EXPECT_EQ(seams.AchievementCount("Deflect_50_spears"), 2u);
  EXPECT_EQ(seams.AchievementCount("Deflect_100_spears"), 2u);
  EXPECT_EQ(seams.AchievementCount("Deflect_250_spears"), 0u);
}

TEST_F(HeroControls, AContactCountsOnlyWhileAProjectileIsOutAndNoWindUpRuns) {
  StartRun(0);
  ai->currentAINumber = kRightSpear;
  auto& spear = ai->aiObjects[0]->gameObject().AddComponent<ContactProbe>(*ai);
  const struct {
    bool working, windUp;
    int kills;
  } cases[] = {{true, true, 0}, {false, false, 0}, {false, true, 0}, {true, false, 1}};
  // The kills column is a running total, since the run is not restarted between cases. The one
  // case that counts comes last, so the zeros before it show that the others were ignored.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "working " << c.working << ", wind-up " << c.windUp);
    ai->isAIWorking = c.working;
    ai->isPlayChariotAnimation = c.windUp;
    // Called directly in place of the physics step, so only the two flags decide whether the
    // contact counts.
    spear.OnTriggerEnter2D(*ai->towerRightCollider);
    EXPECT_EQ(ai->Total_Enemies_Killed, c.kills);
    EXPECT_EQ(trace.Count("contact"), static_cast<size_t>(c.kills));
  }
}

// On the kill that clears a wave, the right bomb's mission check comes after
// the wave's own (-1, a survived wave) and the left bomb's before it.
TEST_F(HeroControls, TheBombsCheckTheMissionOnEitherSideOfTheWaveEnd) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "right bomb" : "left bomb");
    StartRun(1);
    // Drops whatever was recorded so far, as the order of the entries is compared in full.
    seams.missions.clear();
    ai->currentAINumber = right ? kRightBomb : kLeftBomb;
    ai->isAIWorking = true;
    // One kill short of the wave's size at difficulty 0, so the next tower contact clears the
    // wave.
    ai->Enemies_Killed_in_curr_wave = tables.AIHandler.maxEnemies_Array[0] - 1;
    ai->ChariotUpShieledAction(right ? *towerRight : *towerLeft);
    EXPECT_TRUE(ai->wait_For_Wave);
    EXPECT_EQ(seams.missions, right ? (std::vector<int>{-1, kRightBomb}) : (std::vector<int>{kLeftBomb, -1}));
  }
}

}  // namespace
}  // namespace ir::game::testing
