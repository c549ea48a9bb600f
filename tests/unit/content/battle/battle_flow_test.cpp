// Whole attacks played in the real battle world: wind-ups, flights, shields,
// contacts and the revive, driven headless through the input feed.
#include "unit/content/battle/battle_harness.h"

namespace ir::content::testing {
namespace {

struct BattleFlow : ::testing::Test {
  BattleHarness h;

  // Starts a run whose attacks are all of `kind`, waits for the wind-up and
  // taps `control` `delay` seconds after its first frame (no tap when < 0).
  void Attack(int castle, int kind, int control, double delay) {
    h.StartRun(castle);
    h.ai().scriptedKind = kind;
    h.global().levelHighestScore = {1000, 1000, 1000};
    ASSERT_TRUE(h.RunUntil([&] { return h.WindingUp(); }, 3));
    if (control < 0) return;
    h.RunSeconds(delay - 1.0 / 30);
    h.Tap(control);
  }
  bool RunUntilKillOrDeath(int killsBefore) {
    return h.RunUntil([&] { return h.ai().isPlayerDie || h.ai().Total_Enemies_Killed > killsBefore; }, 6);
  }
};

TEST_F(BattleFlow, AJumpOverAChariotVolleyScoresTwoOnce) {
  Attack(0, game::kChariots, 2, 1.1);
  ASSERT_TRUE(RunUntilKillOrDeath(0));
  EXPECT_FALSE(h.ai().isPlayerDie);
  h.RunSeconds(0.5);  // the second bolt arrives too
  EXPECT_EQ(h.ai().Total_Enemies_Killed, 2);
  EXPECT_EQ(h.global().jumpOverCounter(), 1);
  auto contacts = h.trace.Of("contact");
  int kills = 0;
  for (const auto& c : contacts) kills += c.fields["outcome"] == "kill" ? 1 : 0;
  EXPECT_EQ(kills, 1);
}

TEST_F(BattleFlow, ABlockedSpearFliesBackAndKillsItsThrower) {
  Attack(0, game::kLeftSpear, 0, 1.3);
  ASSERT_TRUE(RunUntilKillOrDeath(0));
  EXPECT_FALSE(h.ai().isPlayerDie);
  EXPECT_EQ(h.ai().Total_Enemies_Killed, 1);
  EXPECT_EQ(h.global().deflectCounter(), 1);
  auto contacts = h.trace.Of("contact");
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[0].fields["outcome"], "block");
  EXPECT_EQ(contacts[1].fields["tag"], "TowerLeft");
  EXPECT_EQ(h.trace.Count("death"), 0u);
}

TEST_F(BattleFlow, JumpAgainstABombRaisesTheShieldAndTheBombKillsItsThrower) {
  Attack(1, game::kRightBomb, 2, 1.2);
  // On its way out the bomb cannot touch its thrower.
  h.RunSeconds(0.1);
  EXPECT_FALSE(h.ai().towerRightCollider->enabled());
  EXPECT_TRUE(h.ai().playerAnimator->IsCurrentState("JUMP BLOCK"));
  ASSERT_TRUE(RunUntilKillOrDeath(0));
  EXPECT_FALSE(h.ai().isPlayerDie);
  EXPECT_EQ(h.ai().Total_Enemies_Killed, 1);
  EXPECT_EQ(h.global().bombDeflectCounter(), 1);
}

TEST_F(BattleFlow, AfterARevivedBombDeathTheBombsRestAndAttacksResumeAfterTheWaveGapOneStepUp) {
  Attack(1, game::kLeftBomb, -1, 0);
  ASSERT_TRUE(h.RunUntil([&] { return h.ai().isPlayerDie; }, 5));
  EXPECT_EQ(h.game.aiHandlerStatics().DeathType, "Left_Bomb");
  // The scorch marks come a second later; the results screen half a second after.
  h.RunSeconds(1.1);
  EXPECT_TRUE(h.ai().blastImpact[1].root->activeSelf());
  h.RunSeconds(0.5);
  // The revive offer's calls, in its order.
  game::AIHandler& ai = h.ai();
  ai.ReviveAfterFireBallDeath();
  ai.ResetBombAfterRevive();
  ai.ResumeAfterRevive();
  h.input().Respawn_From_Death_Animations();
  ai.FadeBlastImpact();
  const double revived = h.Now();
  for (size_t i : {4u, 5u}) {
    engine::Vector3 p = ai.aiObjects[i]->localPosition();
    EXPECT_NEAR(p.x, game::kBuiltInRestPositions[i].x, 1e-4) << i;
    EXPECT_NEAR(p.y, game::kBuiltInRestPositions[i].y, 1e-4) << i;
  }
  EXPECT_TRUE(ai.bomb_LT_Animator->IsCurrentState("BOMB IDLE"));
  const size_t attacksBefore = h.trace.Count("attack");
  // The hero rises, the attacks come back a second after the rise, and the
  // next wave (one step up) begins 3 s after the revive.
  ASSERT_TRUE(h.RunUntil([&] { return h.trace.Count("attack") > attacksBefore; }, 8));
  auto next = h.trace.Of("attack").back();
  EXPECT_GT(next.t - revived, 3.0);
  EXPECT_EQ(next.fields["step"], 1);
  EXPECT_TRUE(h.game.aiHandlerStatics().isGameStart);
  EXPECT_FALSE(ai.blastImpact[1].root->activeSelf());
  EXPECT_TRUE(h.global().isRevived);
}

}  // namespace
}  // namespace ir::content::testing
