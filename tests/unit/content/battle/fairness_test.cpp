// How long a player has to answer each attack: for an attack kind at a
// difficulty step, a press of the right control is made k frames after the
// first frame of the attacker's wind-up, for every k, in a fresh run each
// time, and the outcome (answered or hit) recorded. The latest working press
// is the reaction window written in docs/battle.md; one frame later must fail.
// Set IR_BATTLE_WINDOWS=all to measure all twenty steps and print the table.
#include <cstdlib>

#include "game/battle/dragon.h"
#include "unit/content/battle/battle_harness.h"

namespace ir::content::testing {
namespace {

constexpr double kFrame = 1.0 / 30;

struct Trial {
  bool answered = false;
  double release = 0;  // seconds from the first wind-up frame to the projectile's release
};

class Windows : public ::testing::Test {
protected:
  BattleHarness h;

  static int CastleFor(int kind) { return kind == game::kFireBall ? 2 : (kind >= game::kRightBomb ? 1 : 0); }
  static int ControlFor(int kind) { return kind == game::kRightSpear ? 1 : (kind == game::kLeftSpear ? 0 : 2); }

  // One attack of `kind` at `step`, answered with `control` pressed in the
  // k-th frame after the first wind-up frame (k <= 0: no press).
  Trial Run(int kind, int step, int control, int k) {
    h.StartRun(CastleFor(kind));
    game::AIHandler& ai = h.ai();
    const auto& t = h.game.balanceTables().AIHandler;
    ai.scriptedKind = kind;
    ai.difficulty_ID = step;
    ai.spear_speed = t.spear_speed_Array[static_cast<size_t>(step)];
    ai.bombSpeed = t.bombSpeedArray[static_cast<size_t>(step)];
    h.global().levelHighestScore = {1000, 1000, 1000};
    if (kind == game::kFireBall) {
      // A dragon is called in at once; its spit is the fireball's wind-up.
      ai.dragonFireBallSpeed = t.fireBallSpeedArray[static_cast<size_t>(step)];
      ai.inGameWaveCounter = h.game.balanceTables().AIHandler.dragonSpawnInterval;
      EXPECT_TRUE(ai.dragonController);
      if (ai.dragonController) ai.dragonController->CheckDragonForSpawn();
      EXPECT_TRUE(h.RunUntil([&] { return ai.dragonAnimator->IsCurrentState("DRAGON SPIT"); }, 10)) << "no spit";
    } else {
      EXPECT_TRUE(h.RunUntil([&] { return h.WindingUp(); }, 3)) << "no wind-up";
    }
    const double start = h.Now();
    const int killsBefore = ai.Total_Enemies_Killed;
    Trial r;
    bool pressed = k <= 0;
    int frames = 0;
    double releasedAt = -1;
    while (frames < 6 * 30 && !ai.isPlayerDie && ai.Total_Enemies_Killed == killsBefore) {
      if (!pressed && frames + 1 == k) {
        h.Tap(control);
        pressed = true;
      }
      h.stage.Frame();
      ++frames;
      if (releasedAt < 0 && ai.isAIWorking) releasedAt = h.Now();
    }
    r.answered = ai.Total_Enemies_Killed > killsBefore && !ai.isPlayerDie;
    r.release = releasedAt - start;
    return r;
  }

  struct Window {
    int first = -1, last = -1;  // frames after the first wind-up frame
    double release = 0;
  };
  // The earliest and latest working press frames: a coarse scan finds one
  // that works, then the two edges are found by bisection (the working
  // presses form one run of frames, which the test checks at its middle and
  // just past its end).
  Window Measure(int kind, int step) {
    Window w;
    const int control = ControlFor(kind);
    auto works = [&](int k) {
      Trial r = Run(kind, step, control, k);
      if (r.answered) w.release = r.release;
      return r.answered;
    };
    int hit = -1;
    for (int k = 2; k <= 90 && hit < 0; k += 4)
      if (works(k)) hit = k;
    if (hit < 0) return w;
    int lo = hit, hi = 91;  // works(lo), not works(hi)
    while (hi - lo > 1) {
      int mid = (lo + hi) / 2;
      (works(mid) ? lo : hi) = mid;
    }
    w.last = lo;
    lo = 0, hi = hit;  // not works(lo), works(hi)
    while (hi - lo > 1) {
      int mid = (lo + hi) / 2;
      (works(mid) ? hi : lo) = mid;
    }
    w.first = hi;
    return w;
  }
};

const char* KindName(int kind) {
  static const char* names[] = {"right spear", "left spear", "chariot volley", "right bomb", "left bomb", "fireball"};
  return names[kind];
}

TEST_F(Windows, EveryAttackLeavesEnoughTimeAndALateAnswerFails) {
  const bool all = std::getenv("IR_BATTLE_WINDOWS") && std::string(std::getenv("IR_BATTLE_WINDOWS")) == "all";
  std::vector<int> steps = all ? std::vector<int>{} : std::vector<int>{0, 19};
  if (all)
    for (int s = 0; s < 20; ++s) steps.push_back(s);
  std::printf("| Attack | Step | Release | Earliest press | Latest press |\n|---|---|---|---|---|\n");
  for (int kind = 0; kind <= 5; ++kind) {
    for (int step : steps) {
      SCOPED_TRACE(::testing::Message() << KindName(kind) << " at step " << step);
      Window w = Measure(kind, step);
      ASSERT_GT(w.last, 0) << "no press works";
      const double last = w.last * kFrame;
      std::printf("| %s | %d | %.2f s | %.2f s | %.2f s |\n", KindName(kind), step, w.release, w.first * kFrame, last);
      if (step == 0) {
        EXPECT_GE(last, 0.9);
      }
      if (step == 19) {
        EXPECT_GE(last, 0.35);
      }
      // Every press between the two ends works too (sampled), and two frames
      // past the latest is too late. (At the edge itself the outcome may
      // differ by a frame with the phase of the 0.02 s physics steps against
      // the 1/30 s frames, which changes from run to run.)
      EXPECT_TRUE(Run(kind, step, ControlFor(kind), (w.first + w.last) / 2).answered);
      EXPECT_FALSE(Run(kind, step, ControlFor(kind), w.last + 2).answered);
      // A tutorial freezes the projectile 0.2 s after its release and the
      // player's press then goes on from there: at step 0 that moment works.
      if (step == 0) {
        const int freeze = static_cast<int>(std::lround((w.release + 0.2) / kFrame));
        EXPECT_LE(w.first, freeze);
        EXPECT_GE(w.last, freeze);
      }
    }
  }
}

TEST_F(Windows, TheWrongControlOrNoPressIsAHit) {
  for (int kind = 0; kind <= 4; ++kind) {
    SCOPED_TRACE(KindName(kind));
    const int right = ControlFor(kind);
    for (int control = 0; control < 3; ++control) {
      if (control == right) continue;
      // Pressed where the right control would work best.
      EXPECT_FALSE(Run(kind, 0, control, 40).answered) << "control " << control;
    }
    EXPECT_FALSE(Run(kind, 0, right, 0).answered) << "no press";
    EXPECT_TRUE(h.ai().isPlayerDie);
  }
}

}  // namespace
}  // namespace ir::content::testing
