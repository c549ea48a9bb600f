#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/animator.h"
#include "engine/trigger_area.h"
#include "engine_fixture.h"

namespace ir::engine::test {
namespace {

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  return c;
}

class AnimatorTest : public EngineTest {
protected:
  GameObject* obj = nullptr;
  Animator* anim = nullptr;
  int throws = 0, arrivals = 0, ends = 0;

  void Make(std::shared_ptr<AnimatorController> ctrl) {
    Scene& s = Empty();
    obj = &s.CreateGameObject("Enemy");
    s.CreateGameObject("Spear", obj);
    auto& receiver = obj->AddComponent<Behaviour>();
    receiver.RegisterMethod("Throw_Spear_Now", [this] { ++throws; });
    receiver.RegisterMethod("Arrived", [this] { ++arrivals; });
    receiver.RegisterMethod("Enable_Button_Flag", [this] { ++ends; });
    anim = &obj->AddComponent<Animator>(std::move(ctrl));
  }
};

TEST_F(AnimatorTest, EventFiresOncePerPassAtSpeed1_75) {
  auto throwClip = Clip("Throw", 1.0f, false);
  throwClip->events.push_back({0.5f, "Throw_Spear_Now"});
  throwClip->events.push_back({1.0f, "Enable_Button_Flag"});
  auto loopClip = Clip("Loop", 0.6f, true);
  loopClip->events.push_back({0.3f, "Throw_Spear_Now"});
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->states = {State("Idle", nullptr), State("Throw", throwClip), State("Loop", loopClip)};
  ctrl->transitions.push_back(OnTrigger("Idle", "Throw", "RightEnemy"));
  Make(ctrl);
  anim->speed = 1.75f;
  anim->SetTrigger("RightEnemy");
  Frames(60);  // 2 s: the 1 s clip is long over
  EXPECT_TRUE(anim->IsCurrentState("Base Layer.Throw"));
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(ends, 1);

  // A looping clip fires once per loop, also with frames that step over it.
  throws = 0;
  anim->Play("Loop");
  Frames(24);  // 0.8 s x 1.75 = 1.4 s of clip: passes at 0.3 and 0.9
  EXPECT_EQ(throws, 2);
  clock().SetFrameSeconds(1.0);  // one huge frame: 1.75 s more, capped to 1/3 s of game time
  Frames(1);
  EXPECT_EQ(throws, 3);  // 1.4 -> 1.983: the pass at 1.5 fires once
  EXPECT_GE(anim->normalizedTime(), 3.0f);
}

TEST_F(AnimatorTest, NegativeSpeedPlaysBackToTheStart) {
  auto bomb = Clip("BombArc", 1.0f, false);
  bomb->tracks.push_back({"", AnimatedProperty::PositionY, {{0, 0}, {1, 5}}});
  bomb->events.push_back({0.0f, "Arrived"});
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->states = {State("BombIdle", nullptr), State("BombAway", bomb, 1, "BombSpeed")};
  ctrl->transitions.push_back(FromAnyState("BombAway", "BombAway"));
  ctrl->transitions.push_back(FromAnyState("BombIdle", "BombIdle"));
  Make(ctrl);
  anim->SetFloat("BombSpeed", 2);
  anim->SetTrigger("BombAway");
  Frames(9);  // 0.3 s x 2 = 0.6
  EXPECT_NEAR(obj->transform().localPosition().y, 3.0f, 1e-3);
  EXPECT_EQ(arrivals, 1);           // the event at 0 fires when the clip starts
  anim->SetFloat("BombSpeed", -1);  // deflected: back to the cannoneer
  Frames(9);
  EXPECT_NEAR(obj->transform().localPosition().y, 1.5f, 1e-3);
  Frames(30);
  EXPECT_NEAR(obj->transform().localPosition().y, 0.0f, 1e-4);
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
  EXPECT_EQ(arrivals, 2);  // back at the start: once
  Frames(10);
  EXPECT_EQ(arrivals, 2);
  EXPECT_TRUE(anim->IsCurrentState("BombAway"));
}

TEST_F(AnimatorTest, TransitionsByTriggerAnyStateAndExitTime) {
  auto act = Clip("Left_Block", 0.5f, false);
  act->events.push_back({0.5f, "Enable_Button_Flag"});
  auto idle = Clip("Idle", 1.0f, true);
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->states = {State("FIGHTER IDLE", idle), State("LEFT BLOCK", act), State("DEAD", nullptr)};
  ctrl->transitions.push_back(OnTrigger("FIGHTER IDLE", "LEFT BLOCK", "Left_Block"));
  ctrl->transitions.push_back(OnClipEnd("LEFT BLOCK", "FIGHTER IDLE"));
  ctrl->transitions.push_back(FromAnyState("DEAD", "Die"));
  Make(ctrl);
  EXPECT_TRUE(anim->IsCurrentState("Base Layer.FIGHTER IDLE"));
  anim->SetTrigger("Left_Block");
  Frames(1);
  EXPECT_EQ(anim->currentStateName(), "LEFT BLOCK");
  Frames(15);  // 0.5 s
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(anim->IsCurrentState("FIGHTER IDLE"));
  anim->SetTrigger("Die");
  Frames(1);
  EXPECT_TRUE(anim->IsCurrentState("DEAD"));
  // A trigger with no transition from here stays set until one can use it.
  anim->SetTrigger("Left_Block");
  Frames(3);
  EXPECT_TRUE(anim->IsCurrentState("DEAD"));
  anim->Play("FIGHTER IDLE");
  Frames(1);
  EXPECT_TRUE(anim->IsCurrentState("LEFT BLOCK"));

  anim->SetTrigger("NoSuchTrigger");
  EXPECT_TRUE(capture->Contains("parameter 'NoSuchTrigger' does not exist"));
  anim->Rebind();
  EXPECT_TRUE(anim->IsCurrentState("FIGHTER IDLE"));
}

TEST_F(AnimatorTest, TracksSwitchChildrenAndTriggerAreasAndFollowTimeScale) {
  auto clip = Clip("Shield", 1.0f, false);
  clip->tracks.push_back({"Spear", AnimatedProperty::Active, {{0, 0}, {0.5f, 1}}});
  clip->tracks.push_back({"Spear", AnimatedProperty::TriggerEnabled, {{0, 1}, {0.5f, 0}}});
  clip->tracks.push_back({"", AnimatedProperty::Rotation, {{0, 0}, {1, 90}}});
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->states = {State("Shield", clip)};
  Make(ctrl);
  GameObject* spear = obj->Find("Spear");
  auto& area = spear->AddComponent<TriggerArea>();
  Frames(3);  // 0.1 s
  EXPECT_FALSE(spear->activeSelf());
  EXPECT_TRUE(area.enabled());
  EXPECT_NEAR(obj->transform().localRotation(), 9.0f, 1e-3);
  engine.time().SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(obj->transform().localRotation(), 9.0f, 1e-3);
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  Frames(12);  // 0.4 s more: 0.5
  EXPECT_TRUE(spear->activeSelf());
  EXPECT_FALSE(area.enabled());
  anim->SetEnabled(false);
  Frames(6);
  EXPECT_NEAR(obj->transform().localRotation(), 45.0f, 1e-2);
}

// Conditions, self transitions, unknown names and the order of the checks.
TEST_F(AnimatorTest, ConditionsSelfTransitionsAndUnknownNames) {
  auto run = Clip("Run", 1.0f, true);
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->parameters.push_back({AnimatorParameter::Type::Float, "Speed", 0});
  ctrl->parameters.push_back({AnimatorParameter::Type::Float, "Hit", 0});
  ctrl->states = {State("Idle", nullptr), State("Run", run), State("Hurt", run)};
  AnimatorTransition restart = FromAnyState("Run", "Restart");
  restart.canTransitionToSelf = true;
  ctrl->transitions.push_back(restart);
  ctrl->transitions.push_back(FromAnyState("Run", "Again"));     // not to itself: ignored while running
  ctrl->transitions.push_back(OnTrigger("Run", "Hurt", "Hit"));  // "Hit" is a float: never a trigger
  AnimatorTransition go = OnTrigger("Idle", "Nowhere", "");      // no such state: skipped
  go.conditions.push_back({AnimatorCondition::Mode::Greater, "Speed", 0.5f});
  ctrl->transitions.push_back(go);
  go.to = "Run";
  go.conditions.push_back({AnimatorCondition::Mode::Less, "Missing", 0.5f});  // unknown: reads 0
  ctrl->transitions.push_back(go);
  AnimatorTransition stop = OnTrigger("Run", "Idle", "");
  stop.conditions.push_back({AnimatorCondition::Mode::Less, "Speed", 0.1f});
  ctrl->transitions.push_back(stop);
  Make(ctrl);

  anim->SetFloat("Speed", 0.5f);  // not greater than 0.5
  Frames(2);
  EXPECT_TRUE(anim->IsCurrentState("Idle"));
  anim->SetFloat("Speed", 0.6f);
  Frames(1);
  EXPECT_TRUE(anim->IsCurrentState("Run"));
  Frames(5);
  EXPECT_GT(anim->stateTime(), 0.1f);
  anim->SetTrigger("Again");
  Frames(1);
  EXPECT_GT(anim->stateTime(), 0.1f);  // still the same pass
  anim->ResetTrigger("Again");
  anim->SetTrigger("Restart");
  anim->ResetTrigger("Restart");
  anim->ResetTrigger("Restart");  // not set: nothing to reset
  Frames(1);
  EXPECT_GT(anim->stateTime(), 0.1f);
  anim->SetTrigger("Restart");
  Frames(1);
  EXPECT_LT(anim->stateTime(), 0.05f);  // entered again at 0, one frame in
  anim->SetFloat("Hit", 1);
  anim->SetTrigger("Hit");  // a float parameter: refused
  Frames(1);
  EXPECT_TRUE(anim->IsCurrentState("Run"));
  EXPECT_TRUE(capture->Contains("parameter 'Hit' does not exist"));
  anim->SetFloat("Speed", 0);
  Frames(1);
  EXPECT_TRUE(anim->IsCurrentState("Idle"));
}

// Played while its scene is built (before its Awake): no parameters are
// declared yet, and the state runs its clip.
TEST_F(AnimatorTest, PlayedWhileTheSceneBuildsRunsItsState) {
  auto rise = Clip("Rise", 1.0f, false);
  rise->tracks.push_back({"", AnimatedProperty::PositionY, {{0, 0}, {1, 3}}});
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->states = {State("Wait", nullptr), State("Rise", rise, 1, "RiseSpeed")};
  ctrl->transitions.push_back(OnTrigger("Rise", "Wait", "Stop"));
  Animator* a = nullptr;
  GameObject* o = nullptr;
  Load([&](Scene& s) {
    o = &s.CreateGameObject("Lift");
    a = &o->AddComponent<Animator>(ctrl);
    a->Play("Rise");
  });
  Frames(15);  // 0.5 s
  EXPECT_TRUE(a->IsCurrentState("Rise"));
  EXPECT_NEAR(o->transform().localPosition().y, 1.5f, 1e-3);
}

// A looping clip samples its tracks at the time within the pass that fmod
// gives, bit for bit: in the first pass and far ones, on lengths that are
// not powers of two, and for negative times (played backwards).
TEST_F(AnimatorTest, LoopingTracksSampleTheTimeWithinThePass) {
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (float length : {1.0f, 0.3f, 2.7f, 1e-3f}) {
    auto clip = Clip("Loop", length, true);
    clip->tracks.push_back({"", AnimatedProperty::PositionX, {{0, 0}, {length * 0.37f, 5}, {length, -3}}});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->states = {State("Loop", clip)};
    Make(ctrl);
    anim->speed = 0;  // the time stays where Play puts it
    for (float n :
         {0.0f, 0.5f, 1.0f, 1.0000001f, 3.3f, 17.0f, 1234.567f, 100000.25f, 2e6f + 0.5f, 5e9f, -0.25f, -7.5f, -3.0f}) {
      anim->Play("Loop", n);
      Frames(1);
      float t = std::fmod(anim->stateTime(), length);
      if (t < 0) t += length;
      ASSERT_EQ(bits(obj->transform().localPosition().x), bits(clip->tracks[0].Sample(t)))
          << "length " << length << ", normalized time " << n;
    }
  }
}

// The hinted search gives the plain search's value bit for bit, forwards,
// backwards and jumping, also with keys that share a time (a jump); keys out
// of order or with NaN are not ordered, so the animator never hints them.
TEST(AnimationTrackTest, HintedSampleMatchesThePlainSearch) {
  AnimationTrack jumpy{"", AnimatedProperty::PositionX, {{0, 0}, {0.25f, 4}, {0.25f, -1}, {0.5f, 2}, {1, 7}}};
  AnimationTrack step{"", AnimatedProperty::Active, {{0, 0}, {0.3f, 1}, {0.6f, 0}, {0.9f, 1}}};
  // Two keys at the start, the first of them -0: at time 0 the first key's value holds.
  AnimationTrack startsTwice{"", AnimatedProperty::PositionX, {{0, -0.0f}, {0, 3}, {0.5f, 1}, {1, 2}}};
  for (const AnimationTrack* track : {&jumpy, &step, &startsTwice}) {
    ASSERT_TRUE(track->KeysOrdered());
    size_t hint = 0;
    std::uint32_t seed = 99;
    for (int i = 0; i < 2000; ++i) {
      seed = seed * 1664525u + 1013904223u;
      float t = i < 600    ? static_cast<float>(i) / 500.0f - 0.1f         // forwards
                : i < 1200 ? static_cast<float>(1200 - i) / 500.0f - 0.1f  // backwards
                           : static_cast<float>(seed >> 8) / 16777216.0f * 1.2f - 0.1f;
      if (i % 97 == 0) t = 0.25f;  // exactly on the shared key time
      float plain = track->Sample(t);
      float hinted = track->Sample(t, hint);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(plain), std::bit_cast<std::uint32_t>(hinted)) << "at " << t;
    }
  }
  AnimationTrack shuffled{"", AnimatedProperty::PositionX, {{0, 0}, {1, 1}, {0.5f, 2}}};
  EXPECT_FALSE(shuffled.KeysOrdered());
  AnimationTrack broken{"", AnimatedProperty::PositionX, {{0, 0}, {std::nanf(""), 1}, {1, 2}}};
  EXPECT_FALSE(broken.KeysOrdered());
}

}  // namespace
}  // namespace ir::engine::test
