/*
 * Plays a Dragon Burp run up to its dragon and checks the whole encounter: spawn, flight, hover,
 * fireballs, defeat, and the return after a revive. The helpers build on one another, from the
 * first dragon to a hovering one to a returned fireball, so a test picks the stage it needs. State
 * is read from the battle's ai object, the Dragon component and the recorded trace. Since no clip
 * raises events here, phases end when a test calls Arrive, DamageAnimEnd, DragonDefeat,
 * DragonGoing or Stay, and those calls must come in the order the clips would make them.
 */
#include <cmath>

#include "unit/game/battle/dragon_tutorial_fixture.h"

namespace ir::game::testing {
namespace {

// Dragon Burp runs played up to the dragon, with helpers for its fireballs.
struct DragonEncounter : DragonBattleFixture {
  // A Dragon Burp run played to the end of wave 4, where the first dragon comes.
  void PlayToFirstDragon() {
    StartDragonRun();
    ai->scriptedKind = kRightSpear;
    Frames(1);
    PlayWaves(3);
    ASSERT_FALSE(ai->spawnDragon) << "no dragon before the end of wave 4";
    // PlayWaves waits only between its own waves, so the pause after wave 3 has to run out here
    // before wave 4 can be answered.
    RunSeconds(3.2);
    PlayWaves(1);
    ASSERT_TRUE(ai->spawnDragon);
  }
  // The first dragon, arrived and hovering, with fireballs as the next attacks.
  void PlayToHoveringDragon() {
    PlayToFirstDragon();
    // Switched only now because PlayWaves asserts that no fireball is the current attack.
    ai->scriptedKind = kFireBall;
    RunSeconds(3.5);
    Arrive();
    Frames(2);  // the hover trigger, then the spit
    ASSERT_EQ(ai->currentAINumber, kFireBall);
  }
  // The fireball is out and the overhead shield turns it back at the dragon.
  void ReturnFireBall() {
    ReleaseFireBall();
    // Two contacts make one hit: the shield enables the dragon's collider, then the dragon's
    // tagged area takes the blow. The order matters, as the collider is off until the block.
    ai->ChariotUpShieledAction(*shield);
    ASSERT_TRUE(ai->dragonCollider->enabled()) << "the block opens the dragon to its own fireball";
    ai->ChariotUpShieledAction(*dragonTag);
  }
  float DragonX() const { return ai->dragon->transform().position().x; }
  // The sign of the x scale mirrors the dragon: negative when bound for the right hover point,
  // positive otherwise. The answer means something only while the target is a hover point.
  bool FacesTower() const {
    float sx = ai->dragon->transform().localScale().x;
    return dragon->target == dragon->dragonTargetPosR ? sx < 0 : sx > 0;
  }
};

TEST_F(DragonEncounter, TheFirstDragonComesAtTheEndOfWaveFourWithSevenHitsAndLaterOnesGrowToTheCap) {
  PlayToFirstDragon();
  EXPECT_EQ(ai->dragonSpawnCounter, 1);
  EXPECT_EQ(ai->dragonHealth, 7);
  // One hit's share of the health bar, so a first hit leaves 6/7 of it.
  EXPECT_FLOAT_EQ(dragon->healthDecreaseAmount, 1.0f / 7);
  EXPECT_EQ(statics.dragonMaxHealth, "7");
  EXPECT_TRUE(ai->moveDragon);
  // On two bools this is an exclusive or: exactly one side is chosen.
  EXPECT_TRUE(ai->spawnLeft != ai->spawnRight);
  EXPECT_TRUE(ai->dragon->activeSelf());
  EXPECT_TRUE(ai->dragonHealthBarParent->activeSelf());
  EXPECT_FALSE(ai->dragonCollider->enabled());
  EXPECT_GT(std::fabs(DragonX()), 12.0f) << "it starts off screen (one frame of flight ago)";
  EXPECT_TRUE(FacesTower());
  EXPECT_EQ(ai->dragonAnimator->currentStateName(), "FLY IN");
  EXPECT_EQ(trace.Sounds("DRAGON_ROAR"), 1u);
  // With the start values (5 + 2 per dragon, at most 15) the next ones have
  // 9, 11, 13 hits and then 15 each.
  for (int expected : {9, 11, 13, 15, 15}) {
    // Lowering the flag stands for the previous dragon having left, and a full interval brings the
    // counter to the next multiple. Dragon 2 gets 5 + 2 * 2 = 9 hits; dragon 6 would get 17 and is
    // held at 15.
    ai->spawnDragon = false;
    ai->inGameWaveCounter += tables.AIHandler.dragonSpawnInterval;
    dragon->CheckDragonForSpawn();
    EXPECT_EQ(ai->dragonHealth, expected) << "dragon " << ai->dragonSpawnCounter;
    EXPECT_FLOAT_EQ(dragon->healthDecreaseAmount, 1.0f / static_cast<float>(expected));
  }
  EXPECT_EQ(ai->dragonSpawnCounter, 6);
  // No second dragon while one is present, and none between multiples.
  ai->inGameWaveCounter += tables.AIHandler.dragonSpawnInterval;
  // The counter is on a multiple again, but spawnDragon is still up from the loop's last pass.
  // After that the flag is down and the counter is one past the multiple, so each condition is
  // tested alone.
  dragon->CheckDragonForSpawn();
  ai->spawnDragon = false;
  ai->inGameWaveCounter += 1;
  dragon->CheckDragonForSpawn();
  EXPECT_EQ(ai->dragonSpawnCounter, 6);
}

TEST_F(DragonEncounter, NoDragonComesToACastleWithoutOne) {
  StartRunWithTutorials(1, false, false, false);
  ai->inGameWaveCounter = 5;
  dragon->CheckDragonForSpawn();
  EXPECT_FALSE(ai->spawnDragon);
  EXPECT_FALSE(ai->dragon->activeSelf());
}

TEST_F(DragonEncounter, ItFliesInAtFlightHeightWhileNoAttackStartsAndHoversOnArrival) {
  PlayToFirstDragon();
  size_t attacks = trace.Count("attack");
  float startX = DragonX();
  RunSeconds(3.5);  // past the wave gap: the next wave waits for the dragon
  EXPECT_EQ(trace.Count("attack"), attacks);
  // Absolute values keep the check valid for either side, since the spawn side may differ.
  EXPECT_LT(std::fabs(DragonX()), std::fabs(startX) - 5);
  EXPECT_FLOAT_EQ(ai->dragon->transform().position().y, Dragon::kFlightHeight);
  EXPECT_TRUE(ai->moveDragon);
  Arrive();
  EXPECT_FALSE(ai->moveDragon);
  EXPECT_FALSE(ai->spawnLeft || ai->spawnRight);
  EXPECT_EQ(DragonX(), dragon->target->position().x);
  // One frame carries the hover trigger to the animator and also starts the attack that was held
  // back during the flight.
  Frames(1);
  EXPECT_EQ(ai->dragonAnimator->currentStateName(), "HOVERING");
  EXPECT_EQ(trace.Count("attack"), attacks + 1);
}

TEST_F(DragonEncounter, FlightSnapsOntoTheTargetOnceWithinATenth) {
  PlayToFirstDragon();
  const float goal = dragon->target->position().x;
  const float side = goal > 0 ? 1.0f : -1.0f;
  // Starts half a unit outside the goal, at 3.7 for a goal of 3.2 or at -3.7 for -3.2. The height
  // of 3 differs from the hover points' 4.5, so the flight itself has to set y.
  ai->dragon->transform().SetLocalPosition(engine::Vector3{goal + side * 0.5f, 3.0f, 0});
  bool snapped = false;
  for (int i = 0; i < 90 && !snapped; ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(ai->dragon->transform().position().y, Dragon::kFlightHeight);
    // Multiplying by the side makes the distance positive while the dragon is still outside the
    // goal, whichever way it flies; a negative value would be an overshoot.
    float off = (DragonX() - goal) * side;
    EXPECT_GE(off, 0.0f) << "no overshoot";
    // The bound is 0.09 rather than 0.1 to leave room for float rounding, while the snap must give
    // exactly zero.
    EXPECT_TRUE(off == 0.0f || off >= 0.09f) << "within a tenth it sits on the target, at " << off;
    snapped = off == 0.0f;
  }
  EXPECT_TRUE(snapped);
}

TEST_F(DragonEncounter, AReturnedFireballCostsOneHitAndNoAttackStartsDuringTheRecoil) {
  PlayToHoveringDragon();
  EXPECT_EQ(ai->dragonAnimator->currentStateName(), "SPIT");
  int score = ai->Total_Enemies_Killed, kills = ai->Enemies_Killed_in_curr_wave;
  int jumps = global.jumpOverCounter();
  ReturnFireBall();
  EXPECT_EQ(ai->dragonHealth, 6);
  EXPECT_EQ(ai->Total_Enemies_Killed, score + 1);
  EXPECT_EQ(global.currentScore, score + 1);
  EXPECT_EQ(ai->Enemies_Killed_in_curr_wave, kills + 1);
  EXPECT_EQ(global.jumpOverCounter(), jumps + 1);
  EXPECT_TRUE(ai->dragonDamaging);
  EXPECT_FALSE(ai->isAIWorking);
  EXPECT_FALSE(ai->dragonCollider->enabled());
  EXPECT_NEAR(ai->dragonHealthBar->localScale().x, 6.0f / 7, 1e-5);
  EXPECT_EQ(trace.Sounds("DRAGON_MOAN"), 1u);
  size_t attacks = trace.Count("attack");
  Frames(30);
  EXPECT_EQ(ai->dragonAnimator->currentStateName(), "DAMAGE");
  EXPECT_EQ(trace.Count("attack"), attacks) << "the recoil holds the attacks";
  // The recoil lasts until this call, however many frames pass, and the next frame then starts an
  // attack.
  dragon->DamageAnimEnd();
  Frames(1);
  EXPECT_EQ(trace.Count("attack"), attacks + 1);
}

TEST_F(DragonEncounter, TheSlainDragonScoresLeavesAcrossAndOnlyThenDoAttacksResume) {
  PlayToHoveringDragon();
  // Makes the next returned fireball the last one without playing the six before it.
  ai->dragonHealth = 1;
  int score = ai->Total_Enemies_Killed;
  ReturnFireBall();
  EXPECT_EQ(ai->dragonHealth, 0);
  // The last blow adds dragonScore in total, not dragonScore on top of the usual point.
  EXPECT_EQ(ai->Total_Enemies_Killed, score + tables.AIHandler.dragonScore);
  EXPECT_EQ(global.dragonKilledCounter, 1);
  EXPECT_FALSE(ai->dragonHealthBarParent->activeSelf());
  ASSERT_FALSE(seams.missions.empty());
  // If the blow also cleared the wave, the wave's own check (-1) follows the fireball's, so the
  // entry before it is the one to compare.
  EXPECT_EQ(seams.missions.back() == -1 ? seams.missions[seams.missions.size() - 2] : seams.missions.back(), kFireBall);
  EXPECT_EQ(trace.Count("dragon_slain"), 1u);
  const auto* killed = Last(FlurryClass::RecordEventName(15));
  ASSERT_NE(killed, nullptr) << "record 15";
  EXPECT_EQ(*killed->Find("product_detail_2"), "Dragon Burp");
  EXPECT_EQ(*killed->Find("product_detail_3"), "7");
  Frames(1);
  EXPECT_EQ(ai->dragonAnimator->currentStateName(), "DEFEATED");
  // The defeat animation's end sends it to the off-screen point across.
  bool wasRight = dragon->target == dragon->dragonTargetPosR;
  // The side was read beforehand because this call replaces the target.
  dragon->DragonDefeat();
  EXPECT_EQ(dragon->target, wasRight ? dragon->dragonSpawnPosL : dragon->dragonSpawnPosR);
  dragon->DragonGoing();
  EXPECT_FALSE(ai->spawnDragon);
  EXPECT_TRUE(ai->isDragonGoing);
  size_t attacks = trace.Count("attack");
  float x0 = DragonX();
  RunSeconds(4.5);  // a wave gap too, if the blow ended the wave
  EXPECT_EQ(trace.Count("attack"), attacks) << "no attack until the slain dragon has gone";
  // A dragon leaving from the right hover point flies left, so its x falls; the subtraction is
  // turned round for the other side.
  EXPECT_GT(wasRight ? x0 - DragonX() : DragonX() - x0, 8.0f);
  dragon->Stay();
  EXPECT_FALSE(ai->dragon->activeSelf());
  EXPECT_FALSE(ai->dragonDamaging);
  Frames(1);
  EXPECT_EQ(trace.Count("attack"), attacks + 1);
}

TEST_F(DragonEncounter, AnUnblockedFireballKillsWithTypeFiveAndAReviveBringsTheDragonBackWithItsHits) {
  PlayToHoveringDragon();
  // One hit first, so that 6 of 7 remain and a restored count can be told from a fresh one.
  ReturnFireBall();
  dragon->DamageAnimEnd();
  RunSeconds(4);  // the hit may have ended the wave
  ASSERT_EQ(ai->currentAINumber, kFireBall);
  ReleaseFireBall();
  bool wasRight = dragon->target == dragon->dragonTargetPosR;
  ai->ChariotUpShieledAction(*fighter);
  EXPECT_TRUE(ai->isPlayerDie);
  EXPECT_EQ(statics.DeathType, "Dragon");
  EXPECT_EQ(trace.Of("death").back().fields["type"], 5);
  EXPECT_TRUE(ai->isDragonGoing);
  EXPECT_FALSE(ai->dragonHealthBarParent->activeSelf());
  EXPECT_EQ(dragon->target, wasRight ? dragon->dragonSpawnPosL : dragon->dragonSpawnPosR);
  Frames(1);
  EXPECT_EQ(ai->dragonAnimator->currentStateName(), "GOING");
  // Unlike DragonGoing after a defeat, this departure leaves spawnDragon up and the remaining hits
  // untouched, which the revive needs to bring the dragon back.
  dragon->DragonGoingWithHealth();
  float x0 = DragonX();
  RunSeconds(2);
  EXPECT_GT(wasRight ? x0 - DragonX() : DragonX() - x0, 5.0f);
  dragon->Stay();
  EXPECT_FALSE(ai->dragon->activeSelf());
  EXPECT_TRUE(ai->spawnDragon) << "the dragon is still this run's";
  EXPECT_EQ(ai->dragonHealth, 6);

  ai->ReviveAfterFireBallDeath();
  EXPECT_TRUE(ai->dragon->activeSelf());
  EXPECT_FALSE(ai->isDragonGoing);
  EXPECT_TRUE(ai->moveDragon);
  EXPECT_TRUE(ai->spawnLeft != ai->spawnRight);
  // Exact equality holds because no frame has moved the dragon since the revive placed it.
  EXPECT_EQ(std::fabs(DragonX()), Dragon::kOffScreenX);
  EXPECT_TRUE(FacesTower());
  EXPECT_EQ(ai->dragonHealth, 6);
  EXPECT_NEAR(ai->dragonHealthBar->localScale().x, 6.0f / 7, 1e-5);
  EXPECT_TRUE(ai->dragonHealthBarParent->activeSelf());
  Frames(1);
  EXPECT_EQ(ai->dragonAnimator->currentStateName(), "FLY IN");
  Arrive();
  EXPECT_TRUE(dragon->IsHovering());
}

TEST_F(DragonEncounter, ASlainDragonDoesNotReturnWithARevive) {
  PlayToHoveringDragon();
  ai->dragonHealth = 1;
  ReturnFireBall();
  dragon->DragonDefeat();
  dragon->DragonGoing();
  dragon->Stay();
  // The same revive call as after a fireball death, but with spawnDragon down it must leave the
  // dragon hidden.
  ai->ReviveAfterFireBallDeath();
  EXPECT_FALSE(ai->dragon->activeSelf());
  EXPECT_FALSE(ai->moveDragon);
}

TEST_F(DragonEncounter, SphericalInterpolationTurnsAndScalesBetweenTheEnds) {
  using V = engine::Vector3;
  // Lengths 4 and 2 at a right angle: halfway is 45 degrees with length 3. A straight mix would
  // give (2, 1), only about 2.24 long.
  V a{4, 0, 0}, b{0, 2, 0};
  V mid = Dragon::Slerp(a, b, 0.5f);
  EXPECT_NEAR(std::atan2(mid.y, mid.x), engine::kPi / 4, 1e-4);
  EXPECT_NEAR(std::hypot(mid.x, mid.y), 3.0f, 1e-4);
  // A fraction above 1 is held at 1, so the result is the end vector.
  V end = Dragon::Slerp(a, b, 2.0f);
  EXPECT_NEAR(end.x, 0, 1e-4);
  EXPECT_NEAR(end.y, 2, 1e-4);
  // Opposite vectors have no single turning direction and a straight mix would pass through zero.
  // The length must stay 3 with x at 0, while y may take either sign.
  V opposite = Dragon::Slerp({3, 0, 0}, {-3, 0, 0}, 0.5f);
  EXPECT_NEAR(std::hypot(opposite.x, opposite.y), 3.0f, 1e-4);
  EXPECT_NEAR(opposite.x, 0, 1e-4);
}

}  // namespace
}  // namespace ir::game::testing
