#include "game/battle/player_bot.h"

#include "unit/game/battle/dragon_tutorial_fixture.h"

namespace ir::game::testing {
namespace {

// The first Dragon Burp run up to the first fireball, with the bot at the
// keys: the test plays the keyboard, handing each key the bot queued to the
// hero's handler before the next frame.
struct BotAtTheDragonTutorial : DragonBattleFixture {
  void ReachTheFirstFireball() {
    StartRunWithTutorials(2, false, false, true);
    Frames(1);
    PlayWaves(3);
    RunSeconds(3.2);
    PlayWaves(1);
    ASSERT_TRUE(ai->spawnDragon);
    RunSeconds(3.5);
    Arrive();
    Frames(2);
    ASSERT_EQ(ai->currentAINumber, kFireBall);
  }
  // Frames with the bot until the tutorial's freeze ends or `seconds` pass.
  void PlayUntilResumed(PlayerBot& bot, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      engine.Frame();
      bot.Update();
      for (const engine::InputEvent& e : engine.inputFeed().Take()) {
        if (e.kind != engine::InputEvent::Kind::Press) continue;
        if (e.path == PlayerBot::kKeys[0]) input->OnClickLeft();
        if (e.path == PlayerBot::kKeys[1]) input->OnClickRight();
        if (e.path == PlayerBot::kKeys[2]) input->OnClickJump();
      }
      if (!trace.Of("tutorial_resume").empty()) return;
    }
  }
};

TEST_F(BotAtTheDragonTutorial, PressesAgainWhenItsFirstPressDidNotEndTheFreeze) {
  struct Case {
    const char* what;
    PlayerBotSettings settings;
  };
  // With no reaction time the first press comes before the freeze, while
  // the arrived dragon still blocks the hero's input; with a high error
  // rate the first press in the freeze goes to a greyed control.
  for (const Case& c : {Case{"blocked press", {0, 0}}, Case{"wrong control", {250, 0.75f}}}) {
    SCOPED_TRACE(c.what);
    trace.Clear();
    ReachTheFirstFireball();
    PlayerBot bot(engine, random.Seed(), c.settings);
    ReleaseFireBall();
    PlayUntilResumed(bot, 3);
    ASSERT_EQ(trace.Of("tutorial_resume").size(), 1u) << "presses " << bot.presses();
    EXPECT_EQ(trace.Of("tutorial_resume")[0].fields["record"], 19);
    EXPECT_GE(bot.presses(), 2) << "the first press cannot have resumed the battle";
    if (c.settings.errorRate > 0) {
      EXPECT_GE(bot.mistakes(), 1);
    }
    EXPECT_FALSE(ai->stopInTutorial);
    EXPECT_EQ(global.currentAnimState, PlayerState::JUMP_BLOCK) << "the resuming press raised the shield";
  }
}

}  // namespace
}  // namespace ir::game::testing
