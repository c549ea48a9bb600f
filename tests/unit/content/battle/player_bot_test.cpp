#include "game/battle/player_bot.h"

#include "unit/content/battle/battle_harness.h"

namespace ir::content::testing {
namespace {

// A bot-played run of the castle until the hero dies or `seconds` of game time pass.
struct BotRun {
  bool alive;
  int wave, score, presses, mistakes;
  int fireballsTurned;  // fireballs sent back by the shield
};

BotRun PlayWithBot(int castle, game::PlayerBotSettings settings, double seconds) {
  BattleHarness h;
  game::PlayerBot bot(h.engine(), h.game.seed(), settings);
  h.stage.afterFrame.push_back([&] { bot.Update(); });
  h.StartRun(castle);
  h.RunUntil([&] { return h.ai().isPlayerDie; }, seconds);
  for (const auto& d : h.trace.Of("death"))
    std::printf("castle %d: death %s at %.1f s\n", castle, d.fields.dump().c_str(), d.t);
  int fireballs = 0;
  for (const auto& c : h.trace.Of("contact"))
    fireballs += c.fields["projectile"] == "FireBall" && c.fields["outcome"] == "block" ? 1 : 0;
  return {!h.ai().isPlayerDie, h.ai().waveNumber, h.ai().Total_Enemies_Killed,
          bot.presses(),       bot.mistakes(),    fireballs};
}

// One castle per test, so the three half hours run side by side.
class PerfectBot : public ::testing::TestWithParam<int> {};

TEST_P(PerfectBot, SurvivesHalfAnHour) {
  const int castle = GetParam();
  BotRun r = PlayWithBot(castle, {0, 0}, 30 * 60);
  EXPECT_TRUE(r.alive) << "died in wave " << r.wave << " with " << r.score;
  // Half an hour is far past the last difficulty step.
  EXPECT_GT(r.wave, 40);
  EXPECT_EQ(r.mistakes, 0);
  // Dragon Burp's dragon comes every few waves and spits among the others.
  if (castle == 2) {
    EXPECT_GT(r.fireballsTurned, 10);
  }
}
INSTANTIATE_TEST_SUITE_P(EachCastle, PerfectBot, ::testing::Values(0, 1, 2));

TEST(PlayerBot, WithAQuarterSecondReactionAndNoErrorsReachesWaveEightInSpearFear) {
  BotRun r = PlayWithBot(0, {250, 0}, 30 * 60);
  EXPECT_GE(r.wave, 8) << "died with " << r.score;
}

TEST(PlayerBot, MakesMistakesAtItsErrorRate) {
  BattleHarness h;
  game::PlayerBot bot(h.engine(), h.game.seed(), {0, 1.0f});
  h.stage.afterFrame.push_back([&] { bot.Update(); });
  h.StartRun(0);
  ASSERT_TRUE(h.RunUntil([&] { return h.ai().isPlayerDie; }, 30));
  EXPECT_EQ(bot.presses(), 1);
  EXPECT_EQ(bot.mistakes(), 1);
  EXPECT_EQ(h.ai().Total_Enemies_Killed, 0);
}

}  // namespace
}  // namespace ir::content::testing

namespace ir::content::testing {
namespace {

TEST(PlayerBot, AnswersTheTutorialsWhileTheyHoldTheBattle) {
  for (int castle = 0; castle < 3; ++castle) {
    SCOPED_TRACE(castle);
    game::testing::TestGame test;
    BattleStageOptions options;
    options.skipTutorials = false;
    BattleStage stage(*test.game, nullptr, options);
    game::Global& g = test.game->global();
    game::PlayerBot bot(test.game->engine(), test.game->seed(), {250, 0});
    stage.afterFrame.push_back([&] { bot.Update(); });
    stage.Load(castle);
    auto due = [&] {
      return castle == 0 ? g.isTutorial() : (castle == 1 ? g.isTutorialForBomb() : g.isTutorialForDragon());
    };
    ASSERT_TRUE(due());
    EXPECT_TRUE(stage.RunUntil([&] { return !due() || stage.director().isPlayerDie; }, 240));
    EXPECT_FALSE(due());
    EXPECT_FALSE(stage.director().isPlayerDie) << "in wave " << stage.director().waveNumber;
  }
}

}  // namespace
}  // namespace ir::content::testing
