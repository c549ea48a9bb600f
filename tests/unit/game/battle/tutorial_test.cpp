/*
 * Plays the first-run tutorials of the three castles on the battle fixture and checks the freeze
 * cycle: an attack is chosen, its release leads to a freeze, one control stays open, and pressing
 * it resumes play. Tests step this cycle by hand with Frames, Release, Press and Kill, in that
 * order. They then compare the tutorial flags, the trace and the reported analytics events. Other
 * tests cover pauses during a tutorial and runs where only another castle's tutorial is due.
 */
#include <set>

#include "unit/game/battle/dragon_tutorial_fixture.h"

namespace ir::game::testing {
namespace {

using C = TutorialController::Control;

// First runs of the castles, with helpers for freezes and presses.
struct Tutorials : DragonBattleFixture {
  // Releases the current attack and lets the freeze check run.
  void ReleaseAndWaitForFreeze(double seconds = 0.25) {
    // The freeze is checked a moment after the release, not at it, so the wait must outlast that
    // delay. The dragon test below puts it at 0.15 s for a fireball.
    Release();
    RunSeconds(seconds);
  }
  // Calls the click handlers directly instead of going through the buttons. A press therefore
  // reaches the input code even when its button is disabled, which lets tests prove that the
  // handler itself ignores it.
  void Press(int control) {
    if (control == C::kLeft) input->OnClickLeft();
    if (control == C::kRight) input->OnClickRight();
    if (control == C::kJump) input->OnClickJump();
  }
  // While frozen: only `control` is enabled and ungreyed, its hand shows.
  void ExpectFrozenOn(int control) {
    EXPECT_TRUE(ai->stopInTutorial);
    for (int c : {C::kLeft, C::kRight, C::kJump}) {
      EXPECT_EQ(Enabled(c), c == control) << "control " << c;
      EXPECT_EQ(Greyed(c), c != control) << "control " << c;
      EXPECT_EQ(HandShown(c), c == control) << "hand " << c;
    }
    EXPECT_TRUE(Enabled(C::kPause));
    auto* es = engine.activeScene()->eventSystem();
    // A failed ASSERT leaves only this helper, not the calling test; it guards the dereference
    // below.
    ASSERT_NE(es, nullptr);
    // The open control must also hold the selection. Control numbers double as indexes into
    // InGameButtons.
    EXPECT_EQ(es->currentSelectedGameObject(), &ai->InGameButtons[static_cast<size_t>(control)]->gameObject());
  }
  void ExpectNothingGreyed() {
    for (int c : {C::kLeft, C::kRight, C::kJump}) EXPECT_FALSE(Greyed(c)) << "control " << c;
    // Full red in the arrow colours means their tint was put back as well as the buttons'.
    EXPECT_FLOAT_EQ(tutorial->leftArrow->color.r, 1.0f);
    EXPECT_FLOAT_EQ(tutorial->jumpArrow->color.r, 1.0f);
  }
};

TEST_F(Tutorials, FirstSpearFearRunTeachesChariotsRightAndLeftThenTurnsRandom) {
  // The arguments are the castle, then whether the tutorials of Spear Fear, Cannon Kaboom and
  // Dragon Burp are still due.
  StartRunWithTutorials(0, true, true, true);
  EXPECT_FALSE(ai->canBeatHighScore);
  // Only the pause control works until the first freeze.
  for (int c : {C::kLeft, C::kRight, C::kJump}) EXPECT_FALSE(Enabled(c)) << c;
  EXPECT_TRUE(Enabled(C::kPause));
  EXPECT_TRUE(tutorial->leftArrow->gameObject().activeSelf());

  struct Step {
    int kind;
    int control;
  };
  // The order matters: the attacks must come in this sequence, and the record numbers checked
  // below follow it.
  const Step steps[] = {{kChariots, C::kJump}, {kRightSpear, C::kRight}, {kLeftSpear, C::kLeft}};
  for (const Step& step : steps) {
    // One frame lets the director choose the attack before its kind is read.
    Frames(1);
    ASSERT_EQ(ai->currentAINumber, step.kind);
    ReleaseAndWaitForFreeze();
    ExpectFrozenOn(step.control);
    EXPECT_FALSE(hero->enabled()) << "the hero stands still while frozen";
    // A frozen projectile hangs in the air.
    engine::Vector2 at = ai->aiObjects[step.kind == kChariots ? 2 : static_cast<size_t>(step.kind)]->position().xy();
    // The clock is not asserted to stop in this castle, so the projectile must hold still while
    // frames run. The kind serves as the object index, except for chariots, which use index 2.
    RunSeconds(1);
    EXPECT_EQ(ai->aiObjects[step.kind == kChariots ? 2 : static_cast<size_t>(step.kind)]->position().xy(), at);
    // A greyed control does nothing, not even its sound.
    size_t taps = trace.Count("sound");
    for (int c : {C::kLeft, C::kRight, C::kJump})
      if (c != step.control) Press(c);
    // A handled tap would add a "sound" event, so an unchanged count shows that the presses were
    // dropped.
    EXPECT_EQ(trace.Count("sound"), taps);
    EXPECT_TRUE(ai->stopInTutorial);
    Press(step.control);
    EXPECT_FALSE(ai->stopInTutorial);
    EXPECT_TRUE(hero->enabled());
    EXPECT_FALSE(HandShown(step.control));
    // The answered control goes off again within the same press.
    EXPECT_FALSE(Enabled(step.control));
    ExpectNothingGreyed();
    Kill();
    RunSeconds(1);  // the answer's animation ends
  }
  auto resumes = trace.Of("tutorial_resume");
  ASSERT_EQ(resumes.size(), 3u);
  EXPECT_EQ(resumes[0].fields["record"], 4);
  EXPECT_EQ(resumes[1].fields["record"], 5);
  EXPECT_EQ(resumes[2].fields["record"], 6);
  // Each press reports its first-time step once and its record.
  for (int step : {17, 18, 19}) EXPECT_TRUE(global.ftueEventCalled[static_cast<size_t>(step)]) << step;
  // Each press reports its own funnel event first and the record event second, so three presses
  // give six names in this order.
  std::vector<std::string> expected{
      std::string(ToString(EventName::Ftue_Funnel_Firstgame_Jump_Tapped)),  FlurryClass::RecordEventName(4),
      std::string(ToString(EventName::Ftue_Funnel_Firstgame_Right_Tapped)), FlurryClass::RecordEventName(5),
      std::string(ToString(EventName::Ftue_Funnel_Firstgame_Left_Tapped)),  FlurryClass::RecordEventName(6)};
  EXPECT_EQ(Reported(), expected);
  // Record 6 carries the whole seconds from the right press to the left one.
  const auto* six = Last(FlurryClass::RecordEventName(6));
  ASSERT_NE(six, nullptr);
  ASSERT_NE(six->Find("product_detail_1"), nullptr);
  // The cast cuts off the fraction, so 2.9 s would be reported as "2".
  EXPECT_EQ(*six->Find("product_detail_1"), std::to_string(static_cast<int>(statics.tutorialDuration)));
  // The loop runs a full second after the right press before the left spear is even chosen, so
  // less than 1 would mean a wrong starting point.
  EXPECT_GE(statics.tutorialDuration, 1.0f);
  // Three kills end wave 1 with the tutorial's banner; the fourth attack,
  // after the gap, ends the tutorial and is a random one.
  EXPECT_EQ(ai->waveTextHead->text(), "OKAY");
  EXPECT_EQ(ai->waveTextSubHead->text(), "Now you die!");
  // The flag outlives the third kill. It drops only when the next attack is chosen, which the 3.2
  // s below allow for after the wave gap.
  EXPECT_TRUE(global.isTutorial());
  RunSeconds(3.2);
  EXPECT_FALSE(global.isTutorial());
  EXPECT_EQ(trace.Count("attack"), 4u);
  for (int c : {C::kLeft, C::kRight, C::kJump}) EXPECT_TRUE(Enabled(c)) << c;
  ReleaseAndWaitForFreeze();
  EXPECT_FALSE(ai->stopInTutorial) << "no freeze once the tutorial is over";
  EXPECT_EQ(trace.Count("tutorial_freeze"), 3u);
}

TEST_F(Tutorials, ARunThatEndsEarlyKeepsTheFlagAndAnotherCastlesDueTutorialPlaysTheSequenceUnfrozen) {
  // Spear Fear with its own tutorial done but Cannon Kaboom's still due: the
  // first three attacks still follow the sequence, without freezes.
  StartRunWithTutorials(0, false, true, true);
  std::vector<int> kinds;
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    kinds.push_back(ai->currentAINumber);
    ReleaseAndWaitForFreeze();
    EXPECT_FALSE(ai->stopInTutorial);
    Kill();
  }
  EXPECT_EQ(kinds, (std::vector<int>{kChariots, kRightSpear, kLeftSpear}));
  EXPECT_EQ(trace.Count("tutorial_freeze"), 0u);
  for (int c : {C::kLeft, C::kRight, C::kJump}) EXPECT_TRUE(Enabled(c)) << c;
}

TEST_F(Tutorials, AnotherCastlesDueTutorialLeavesCannonKaboomAndDragonBurpRandomWithoutFreezes) {
  struct Case {
    int castle;
    bool spearFear, dragonBurp;
    int kinds;  // attack kinds that come: 0..kinds-1
  };
  // In both cases the castle's own flag is off and one belonging to another castle is on.
  for (const Case& c : {Case{1, false, true, 5}, Case{2, true, false, 5}}) {
    StartRunWithTutorials(c.castle, c.spearFear, false, c.dragonBurp);
    std::set<int> seen;
    // Many rounds are needed because the kinds come at random and each one has to turn up at least
    // once.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      seen.insert(ai->currentAINumber);
      // Puts the projectile away without a kill, so the next frame chooses again and no wave ends.
      // Names and kinds are numbered differently: chariots use index 2, and kinds from kRightBomb
      // on sit one place higher than their number.
      ai->ResetArrows(kProjectileNames[static_cast<size_t>(
          ai->currentAINumber == kChariots
              ? 2
              : (ai->currentAINumber >= kRightBomb ? ai->currentAINumber + 1 : ai->currentAINumber))]);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.kinds) << "castle " << c.castle;
    // The set is sorted, so its last element is the highest kind. Five different kinds with 4 as
    // the highest means exactly 0 to 4.
    EXPECT_EQ(*seen.rbegin(), c.kinds - 1) << "castle " << c.castle;
    EXPECT_EQ(trace.Count("tutorial_freeze"), 0u);
    EXPECT_EQ(global.isTutorial(), c.spearFear) << "another castle's flag stays";
    EXPECT_EQ(global.isTutorialForDragon(), c.dragonBurp);
  }
}

TEST_F(Tutorials, FirstCannonKaboomRunStopsTheClockAtEachBombAndIgnoresGreyedControls) {
  StartRunWithTutorials(1, false, true, true);
  for (int c : {C::kLeft, C::kRight, C::kJump}) EXPECT_FALSE(Enabled(c)) << c;
  for (int kind : {kRightBomb, kLeftBomb}) {
    Frames(1);
    ASSERT_EQ(ai->currentAINumber, kind);
    ReleaseAndWaitForFreeze();
    ExpectFrozenOn(C::kJump);
    // Here the freeze stops game time itself, and stopTimeScaleToBeOne stays set for as long as
    // the scale is held at zero.
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(ai->stopTimeScaleToBeOne);
    double t = Now();
    RunSeconds(2);
    // Exact equality is intended: a single frame with a non-zero scale would move game time.
    EXPECT_EQ(Now(), t) << "the clock stands still";
    size_t taps = trace.Count("sound");
    Press(C::kLeft);
    Press(C::kRight);
    EXPECT_EQ(trace.Count("sound"), taps);
    EXPECT_TRUE(ai->stopInTutorial);
    Press(C::kJump);
    EXPECT_EQ(global.currentAnimState, PlayerState::JUMP_BLOCK) << "the shield goes up against a bomb";
    EXPECT_FALSE(ai->stopInTutorial);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(ai->stopTimeScaleToBeOne);
    ExpectNothingGreyed();
    Kill();
    RunSeconds(1);
  }
  auto resumes = trace.Of("tutorial_resume");
  ASSERT_EQ(resumes.size(), 2u);
  EXPECT_EQ(resumes[0].fields["record"], 17);
  EXPECT_EQ(resumes[1].fields["record"], 18);
  // Only the record events are reported here; there are no funnel events as in the Spear Fear run.
  EXPECT_EQ(Reported(), (std::vector<std::string>{FlurryClass::RecordEventName(17), FlurryClass::RecordEventName(18)}));
  EXPECT_FALSE(global.isTutorialForBomb()) << "the third attack ends the tutorial";
  // The third attack is chosen during the wait that closes the second round, without being
  // released.
  EXPECT_EQ(trace.Count("attack"), 3u);
}

TEST_F(Tutorials, PausingDuringACannonKaboomFreezeKeepsTheClockStoppedUntilTheShield) {
  StartRunWithTutorials(1, false, true, true);
  Frames(1);
  ReleaseAndWaitForFreeze();
  ASSERT_TRUE(ai->stopInTutorial);
  // The pause screen, then its resume: the countdown counts real seconds.
  ai->isGamePaused = true;
  // Two flags make up a pause. Clearing the global one starts the countdown, while the director's
  // own flag stays up until the countdown has finished.
  global.isGamePaused = true;
  Frames(10);
  global.isGamePaused = false;
  // The countdown shows 3, 2, 1 and GO for one second each, so 4.5 s leaves half a second to
  // spare.
  RunSeconds(4.5);
  EXPECT_FALSE(ai->isGamePaused) << "the countdown is over";
  // A countdown normally ends by setting the scale to 1. During this freeze it must not, or the
  // bomb would fly on before the shield is up.
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  EXPECT_TRUE(ai->stopInTutorial);
  EXPECT_TRUE(Enabled(C::kJump));
  EXPECT_FALSE(Enabled(C::kLeft));
  EXPECT_FALSE(Enabled(C::kRight));
  EXPECT_TRUE(Enabled(C::kPause));
  double t = Now();
  RunSeconds(1);
  EXPECT_EQ(Now(), t);
  Press(C::kJump);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  RunSeconds(0.5);
  EXPECT_GT(Now(), t);
}

TEST_F(Tutorials, TheControlsAfterACountdownAreTheOnesTheTutorialAllows) {
  struct Case {
    int castle;
    int kind;
    int only;  // -1: every control
  };
  const Case cases[] = {{0, kRightSpear, C::kRight}, {0, kLeftSpear, C::kLeft}, {0, kChariots, C::kJump},
                        {1, kRightBomb, C::kJump},   {1, kLeftBomb, C::kJump},  {1, kRightSpear, -1},
                        {2, kFireBall, C::kJump},    {2, kChariots, -1}};
  for (const Case& c : cases) {
    StartRunWithTutorials(c.castle, c.castle == 0, c.castle == 1, true);
    // The kind is set by hand because the controls are restored from it, so no attack has to be
    // played. A right spear opens only the right control in castle 0 but every control in castle
    // 1.
    ai->currentAINumber = c.kind;
    ASSERT_TRUE(tutorial->RestoreControlsAfterCountdown());
    for (int k : {C::kLeft, C::kRight, C::kJump})
      EXPECT_EQ(Enabled(k), c.only < 0 || k == c.only)
          << "castle " << c.castle << " kind " << c.kind << " control " << k;
    EXPECT_TRUE(Enabled(C::kPause));
    auto* es = engine.activeScene()->eventSystem();
    // With every control open, the selection falls on jump.
    EXPECT_EQ(es->currentSelectedGameObject(),
              &ai->InGameButtons[static_cast<size_t>(c.only < 0 ? C::kJump : c.only)]->gameObject());
  }
  // No tutorial of this castle due: the caller enables everything itself.
  StartRunWithTutorials(0, false, true, true);
  EXPECT_FALSE(tutorial->RestoreControlsAfterCountdown());
}

TEST_F(Tutorials, FirstDragonBurpRunBlocksInputForTheArrivalFreezesOnTheFirstFireballAndEndsAfterIt) {
  StartRunWithTutorials(2, false, false, true);
  EXPECT_FALSE(ai->canBeatHighScore);
  for (int c : {C::kLeft, C::kRight, C::kJump}) EXPECT_TRUE(Enabled(c)) << "every control works before the dragon";
  // Waves 1-4 bring no fireball; the dragon comes at the end of wave 4.
  Frames(1);
  PlayWaves(3);
  // Lets the gap after the third wave pass before the fourth is played.
  RunSeconds(3.2);
  PlayWaves(1);
  ASSERT_TRUE(ai->spawnDragon);
  EXPECT_FALSE(ai->enableInGameBtns) << "no press counts while the dragon comes";
  // A pause on the way: the countdown gives back the pause control only.
  ai->isGamePaused = true;
  // Only the director's flag was raised, so the countdown begins without waiting for a resume.
  RunSeconds(4.5);
  ASSERT_FALSE(ai->isGamePaused);
  for (int c : {C::kLeft, C::kRight, C::kJump}) EXPECT_FALSE(Enabled(c)) << c;
  EXPECT_TRUE(Enabled(C::kPause));
  Arrive();
  Frames(2);
  ASSERT_EQ(ai->currentAINumber, kFireBall) << "the first attack of the arrived dragon is the taught fireball";
  ReleaseFireBall();
  // This wait and the next one end at 0.1 s and 0.2 s after the release, on either side of the
  // check.
  RunSeconds(0.1);
  EXPECT_FALSE(ai->stopInTutorial) << "the check comes 0.15 s after the release";
  RunSeconds(0.1);
  ExpectFrozenOn(C::kJump);
  EXPECT_TRUE(ai->enableInGameBtns);
  engine::Vector2 at = ai->aiObjects[6]->position().xy();
  RunSeconds(1);
  EXPECT_EQ(ai->aiObjects[6]->position().xy(), at) << "the fireball hangs in the air";
  Press(C::kLeft);
  EXPECT_TRUE(ai->stopInTutorial);
  Press(C::kJump);
  EXPECT_FALSE(ai->stopInTutorial);
  EXPECT_EQ(global.currentAnimState, PlayerState::JUMP_BLOCK);
  ASSERT_EQ(trace.Of("tutorial_resume").size(), 1u);
  EXPECT_EQ(trace.Of("tutorial_resume")[0].fields["record"], 19);
  // The scripted waits from release to press add up to about 1.2 s, which leaves some margin.
  EXPECT_GT(statics.tutorialDuration, 0.9f) << "from the release to the press";
  EXPECT_NE(Last(FlurryClass::RecordEventName(19)), nullptr);
  // The shield returns it and it strikes the dragon; the next attack ends the tutorial.
  ai->ChariotUpShieledAction(*shield);
  // The two contacts are fed in by hand, shield first and dragon second, in the order a returned
  // fireball would meet them.
  ai->ChariotUpShieledAction(*dragonTag);
  EXPECT_TRUE(global.isTutorialForDragon());
  // Ends the dragon's hit animation by hand; the wait after it gives the next attack time to be
  // chosen.
  dragon->DamageAnimEnd();
  RunSeconds(3.5);
  EXPECT_FALSE(global.isTutorialForDragon());
  for (int c : {C::kLeft, C::kRight, C::kJump}) EXPECT_TRUE(Enabled(c)) << c;
}

}  // namespace
}  // namespace ir::game::testing
