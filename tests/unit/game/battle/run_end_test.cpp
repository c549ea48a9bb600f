/*
 * Checks what follows the hero's death: the choice between revive offer and results, the death
 * report, the revive and the replay. GameOver records the death at once, but the next menu state
 * comes only about a second and a half later, so the tests step to just before and just after that
 * moment. A revive is a series of calls on the ai object and the input handler, made in the order
 * the offer uses.
 */
#include "unit/game/battle/battle_fixture.h"

namespace ir::game::testing {
namespace {

using RunEnd = BattleFixture;

TEST_F(RunEnd, TheReviveOfferNeedsNinePointsAtTheFirstDeathOfALifeAndFiveLater) {
  struct Case {
    int deaths;
    int score;
    StateID to;
  } cases[] = {{0, 8, StateID::DeathMenuState},
               {0, 9, StateID::WatchVideoState},
               {1, 4, StateID::DeathMenuState},
               {1, 5, StateID::WatchVideoState}};
  // Each pair of cases sits on either side of a limit: 8 and 9 points with no earlier death, 4 and
  // 5 with one.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.deaths << " deaths, " << c.score << " points");
    StartRun(0);
    seams.states.clear();
    // Holds the deaths before this one, so 0 stands for the first death and selects the limit of
    // 9.
    global.set_deathCounter(c.deaths);
    ai->Total_Enemies_Killed = c.score;
    global.currentScore = c.score;
    ai->GameOver(kRightSpear);
    // Together the two waits bracket the delay: nothing at 1.4 seconds, the new state by 1.6.
    RunSeconds(1.4);
    EXPECT_TRUE(seams.states.empty());
    RunSeconds(0.2);
    ASSERT_EQ(seams.states.size(), 1u);
    EXPECT_EQ(seams.states[0], c.to);
    EXPECT_EQ(global.minimumScoreForReviveMenu, c.deaths > 0 ? 5 : 9);
  }
}

TEST_F(RunEnd, OfflineEveryDeathGoesToTheResultsWithItsReport) {
  reachability.Set(platform::NetworkReachability::NotReachable);
  StartRun(0);
  // Far above either revive limit, so only the missing network can send this death to the results.
  global.currentScore = 120;
  ai->GameOver(kChariots);
  EXPECT_TRUE(ai->isPlayerDie);
  EXPECT_FALSE(statics.isGameStart);
  EXPECT_EQ(statics.DeathType, "Bottom_Spear");
  EXPECT_EQ(global.currentAnimState, PlayerState::DOWN_HIT);
  // Remembers which hit to recover from; the respawn animation uses it up and leaves -1.
  EXPECT_EQ(global.Respawn_From_Death_Anim_ID, 2);
  EXPECT_EQ(trace.Sounds("GAME_OVER"), 1u);
  RunSeconds(1.6);
  ASSERT_EQ(seams.states.size(), 1u);
  EXPECT_EQ(seams.states[0], StateID::DeathMenuState);
  ASSERT_EQ(seams.screensShown.size(), 1u);
  EXPECT_EQ(seams.screensShown[0], (std::pair<std::string, std::string>{"game_over", "gameplay"}));
  EXPECT_EQ(global.currentScreen, "game_over");
  EXPECT_EQ(global.sourceScreen, "gameplay");
  EXPECT_EQ(global.videoAdWatchedCounter, 0);
  // The death loop follows the sting.
  EXPECT_EQ(trace.Sounds("GAME_OVER_LOOP"), 1u);
}

TEST_F(RunEnd, ABombDeathIsUndoneByTheReviveWithBothBombsBackAtRest) {
  StartRun(1);
  ai->scriptedKind = kRightBomb;
  Frames(1);
  Release();
  // The bombs are somewhere along their arcs when the hero is hit.
  ai->aiObjects[4]->SetLocalPosition(engine::Vector2{-3, 1});
  ai->aiObjects[5]->SetLocalPosition(engine::Vector2{2, 2});
  ai->ChariotUpShieledAction(*fighter);
  EXPECT_EQ(statics.DeathType, "Right_Bomb");
  EXPECT_EQ(global.currentAnimState, PlayerState::FIRE_BALL_HIT);
  RunSeconds(1.6);
  // Moved off its rest position again after the death delay, so that the revive calls themselves
  // have to bring it back.
  ai->aiObjects[5]->SetLocalPosition(engine::Vector2{2, 2});
  // The revive offer's calls, in its order.
  ai->ReviveAfterFireBallDeath();
  ai->ResetBombAfterRevive();
  ai->ResumeAfterRevive();
  input->Respawn_From_Death_Animations();
  ai->FadeBlastImpact();
  // Slots 4 and 5 hold the two bombs, and both must be reset although only one attack was under
  // way.
  for (size_t i : {4u, 5u}) {
    engine::Vector3 p = ai->aiObjects[i]->localPosition();
    EXPECT_FLOAT_EQ(p.x, kBuiltInRestPositions[i].x) << i;
    EXPECT_FLOAT_EQ(p.y, kBuiltInRestPositions[i].y) << i;
  }
  EXPECT_FALSE(ai->isPlayerDie);
  EXPECT_TRUE(global.isRevived);
  // The battle resumes with a wave pause, not straight into an attack.
  EXPECT_TRUE(ai->wait_For_Wave);
  EXPECT_EQ(ai->waveTextHead->text(), "You're back?");
  EXPECT_EQ(ai->waveTextSubHead->text(), "*giggles*");
  EXPECT_EQ(global.currentAnimState, PlayerState::DOWN_HIT_TO_IDLE);
  EXPECT_EQ(global.Respawn_From_Death_Anim_ID, -1);
  EXPECT_TRUE(ai->InGameButtons[0]->interactable);
}

TEST_F(RunEnd, ReplayResetsTheRunAndReloadsWithinOneAndAHalfSeconds) {
  StartRun(0);
  ai->GameOver(kLeftSpear);
  RunSeconds(1.6);
  // Cleared so that reloads are counted from the click on.
  trace.Clear();
  input->OnClickReplay();
  EXPECT_EQ(global.currentScore, 0);
  // The recovery matches the death: a left spear's hit leads back to idle from the left. This and
  // the score change at once, while the reload waits.
  EXPECT_EQ(global.currentAnimState, PlayerState::LEFT_HIT_TO_IDLE);
  RunSeconds(1.4);
  EXPECT_EQ(trace.Count("scene_reload"), 0u);
  RunSeconds(0.2);
  EXPECT_EQ(trace.Count("scene_reload"), 1u);
}

}  // namespace
}  // namespace ir::game::testing
