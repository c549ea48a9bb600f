// The battle sky's clouds move on game time: on while the battle
// runs, still while the clock is stopped (the pause screen, a tutorial
// freeze) and with reduced motion.
#include "engine/scene.h"
#include "unit/content/battle/battle_harness.h"

namespace ir::content::testing {
namespace {

float CloudX(BattleHarness& h) { return h.engine().activeScene()->Find("Ambience/Cloud0")->transform().position().x; }

TEST(BattleAmbience, CloudsDriftOnGameTimeOnly) {
  BattleHarness h;
  h.stage.Load(0);
  h.RunSeconds(1);
  float x = CloudX(h);
  h.RunSeconds(5);
  EXPECT_GT(CloudX(h) - x, 0.5f);  // 0.16 units a second
  h.engine().time().SetTimeScale(0);
  x = CloudX(h);
  h.RunSeconds(3);
  EXPECT_EQ(CloudX(h), x);
  h.engine().time().SetTimeScale(1);
  h.engine().SetReducedMotion(true);
  h.RunSeconds(3);
  EXPECT_NEAR(CloudX(h), -2.8f, 1e-4);  // back at its place in the sky, and there it stays
}

}  // namespace
}  // namespace ir::content::testing
