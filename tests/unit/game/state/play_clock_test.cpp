#include "game/state/play_clock.h"

#include <gtest/gtest.h>

#include "state_fixture.h"

namespace ir::game {
namespace {

TEST(PlayClock, CountsPlaySecondsAndSamplesFrameRate) {
  testing::StateFixture f;
  Global& g = f.global;
  g.fpsCounter = 9;
  g.totalFPS = 99;
  PlayClock clock(g);
  clock.Start(0.0);
  EXPECT_EQ(g.fpsCounter, 0);
  EXPECT_EQ(g.totalFPS, 0);

  // 3.5 s at 30 frames per second.
  const double dt = 1.0 / 30.0;
  for (int frame = 1; frame <= 105; ++frame) clock.Update(frame * dt);
  EXPECT_EQ(g.SessionDuration(), 3);
  EXPECT_EQ(g.GameDurationForRatingPitch(), 3);
  EXPECT_EQ(g.fpsCounter, 3);
  EXPECT_EQ(g.totalFPS / g.fpsCounter, 31);  // windows close just after a second: 31 frames
  // Samples folded so far are real samples, never an empty first window.
  EXPECT_GT(g.minFPS, 25);
  EXPECT_LT(g.minFPS, 100);
  EXPECT_GE(g.maxFPS, g.minFPS);
}

}  // namespace
}  // namespace ir::game
