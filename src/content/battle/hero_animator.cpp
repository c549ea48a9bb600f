/*
 * Makes the hero's state machine with its idle, block, jump, cheer, fall, lying and rise clips.
 * HeroController takes key poses from MakeHeroPoses, turns lists of them into clips with HeroClip,
 * registers each clip as a state and then adds the transitions. Each clip keys the same full set
 * of channels, so a state inherits no pose from the one before it. The clips also switch the
 * shield triggers and send named events, so changing a time changes the rules of play as well as
 * the look.
 */
#include "content/battle/hero_animator.h"

#include <string>
#include <utility>
#include <vector>

#include "content/battle/battle_timing.h"
#include "content/battle/clip_builder.h"
#include "engine/math.h"

namespace ir::content {

using engine::Vector2;
using P = engine::AnimatedProperty;
namespace T = timing;

namespace {

struct HeroPose {
  float heroY = 0;
  float rigRot = 0, rigY = 0, rigScaleY = 1;
  float armL = 0, armR = 0;
  Vector2 shieldL{-1.55f, 3.2f}, shieldR{1.55f, 3.2f};
  float shieldLRot = 0, shieldRRot = 0;
  float legScale = 1;
  // shL, shR and shTop decide whether that shield's trigger area is on; a pose that merely looks
  // like a block leaves it off.
  bool shL = false, shR = false, shTop = false, soot = false;
};

std::shared_ptr<const engine::AnimationClip> HeroClip(std::string name, float length, bool loop,
                                                      std::vector<std::pair<float, HeroPose>> poses,
                                                      const std::vector<std::pair<float, std::string>>& events) {
  ClipBuilder c(std::move(name), length, loop);
  auto track = [&](const std::string& path, P prop, auto get) {
    std::vector<engine::Keyframe> keys;
    for (auto& [t, p] : poses) keys.push_back({t, get(p)});
    c.Key(path, prop, std::move(keys));
  };
  // The empty path keys the animated object itself, not a part below it, so a jump lifts the whole
  // hero and each clip sets its height, with 0 for standing.
  track("", P::PositionY, [](const HeroPose& p) { return p.heroY; });
  track("Rig", P::Rotation, [](const HeroPose& p) { return p.rigRot; });
  track("Rig", P::PositionY, [](const HeroPose& p) { return p.rigY; });
  track("Rig", P::ScaleY, [](const HeroPose& p) { return p.rigScaleY; });
  track("Rig/ArmL", P::Rotation, [](const HeroPose& p) { return p.armL; });
  track("Rig/ArmR", P::Rotation, [](const HeroPose& p) { return p.armR; });
  track("Rig/ShieldL", P::PositionX, [](const HeroPose& p) { return p.shieldL.x; });
  track("Rig/ShieldL", P::PositionY, [](const HeroPose& p) { return p.shieldL.y; });
  track("Rig/ShieldL", P::Rotation, [](const HeroPose& p) { return p.shieldLRot; });
  track("Rig/ShieldR", P::PositionX, [](const HeroPose& p) { return p.shieldR.x; });
  track("Rig/ShieldR", P::PositionY, [](const HeroPose& p) { return p.shieldR.y; });
  track("Rig/ShieldR", P::Rotation, [](const HeroPose& p) { return p.shieldRRot; });
  track("Rig/LegL", P::ScaleY, [](const HeroPose& p) { return p.legScale; });
  track("Rig/LegR", P::ScaleY, [](const HeroPose& p) { return p.legScale; });
  // Flags become keys of 1 or 0. Where one must flip at a set moment, the clips put two keys 0.001
  // s apart, so no value in between can last.
  track("Rig/ShieldL", P::TriggerEnabled, [](const HeroPose& p) { return p.shL ? 1.0f : 0.0f; });
  track("Rig/ShieldR", P::TriggerEnabled, [](const HeroPose& p) { return p.shR ? 1.0f : 0.0f; });
  track("Rig/ShieldTop", P::TriggerEnabled, [](const HeroPose& p) { return p.shTop ? 1.0f : 0.0f; });
  track("Rig/ShieldTop", P::Active, [](const HeroPose& p) { return p.shTop ? 1.0f : 0.0f; });
  track("Rig/Soot", P::Active, [](const HeroPose& p) { return p.soot ? 1.0f : 0.0f; });
  for (auto& [t, e] : events) c.Event(t, e);
  return std::move(c).Build();
}

// The hero's key poses, from which its clips are keyed.
struct HeroPoses {
  // The members share one type and MakeHeroPoses fills them by position, so its return list must
  // keep this order; a swap would compile and play the wrong pose.
  HeroPose idle, breathe, blockL, blockLOff, blockR, blockROff, crouch, air, top, topOff, down, burnt, cheer, cheerDown,
      rightFall, leftFall;
};

HeroPoses MakeHeroPoses() {
  HeroPose idle;
  HeroPose breathe = idle;
  breathe.rigScaleY = 1.025f;
  breathe.armL = -4;
  breathe.armR = 4;

  HeroPose blockL = idle;
  blockL.armL = -82;
  blockL.shieldL = {-2.55f, 4.2f};
  blockL.shL = true;
  blockL.rigRot = 4;
  // The same picture with the trigger off: the guard ends at kBlockShieldDown, before the arm has
  // gone back to rest.
  HeroPose blockLOff = blockL;
  blockLOff.shL = false;
  HeroPose blockR = idle;
  blockR.armR = 82;
  blockR.shieldR = {2.55f, 4.2f};
  blockR.shR = true;
  blockR.rigRot = -4;
  HeroPose blockROff = blockR;
  blockROff.shR = false;

  HeroPose crouch = idle;
  crouch.legScale = 0.85f;
  crouch.rigY = -0.3f;
  HeroPose air = idle;
  air.heroY = T::kJumpHeight;
  air.legScale = 0.8f;
  air.armL = -40;
  air.armR = 40;

  HeroPose top = idle;
  top.armL = -165;
  top.armR = 165;
  top.shTop = true;
  top.shieldL = {-1.6f, 3.6f};
  top.shieldR = {1.6f, 3.6f};
  HeroPose topOff = top;
  topOff.shTop = false;

  auto fallen = [](float rot) {
    HeroPose p;
    p.rigRot = rot;
    p.rigY = 0.2f;
    // A positive angle turns the hero's head towards -x, so fallen(80), used by RIGHT UP HIT,
    // topples it to the left. The arm angles make the two falls mirror each other: -60 and -30
    // become 30 and 60.
    p.armL = rot > 0 ? -60 : 30;
    p.armR = rot > 0 ? -30 : 60;
    return p;
  };
  HeroPose down;
  down.rigScaleY = 0.55f;
  down.legScale = 0.5f;
  down.armL = -30;
  down.armR = 30;
  HeroPose burnt = fallen(-78);
  burnt.soot = true;
  HeroPose cheer = idle;
  cheer.armL = -170;
  cheer.armR = 170;
  cheer.heroY = 0.35f;
  HeroPose cheerDown = idle;
  cheerDown.armL = -150;
  cheerDown.armR = 150;
  HeroPose rightFall = fallen(80), leftFall = fallen(-80);
  return {idle, breathe, blockL, blockLOff, blockR, blockROff, crouch,    air,
          top,  topOff,  down,   burnt,     cheer,  cheerDown, rightFall, leftFall};
}

// The hero's transitions: triggers from any state, and the ends of actions.
void AddHeroTransitions(ControllerBuilder& b) {
  // Deaths and rises first: they win over an action pressed in the same frame.
  b.Any("RightHitPart1", "RIGHT UP HIT")
      .Any("LeftHitPart1", "LEFT UP HIT")
      .Any("ChariotHitPart1", "DOWN HIT")
      .Any("Burn_Player", "FIRE BALL HIT")
      .Any("RightHitToIdle", "RIGHT HIT TO IDLE")
      .Any("LeftHitToIdle", "LEFT HIT TO IDLE")
      .Any("ChariotHitToIdle", "DOWN HIT TO IDLE")
      .Any("Left_Block", "LEFT BLOCK")
      .Any("Right_Block", "RIGHT BLOCK")
      .Any("Jump", "JUMP")
      .Any("Jump_Block", "JUMP BLOCK")
      .Any("Excitement", "EXCITEMENT", true)
      // "Idle" restarts the idle loop only from the idle loop itself, so an
      // idle request never cuts an action short.
      .On("FIGHTER IDLE", "Idle", "FIGHTER IDLE");
  // Actions and rises are done when their clip ends and go back to idle without a trigger.
  for (const char* s : {"LEFT BLOCK", "RIGHT BLOCK", "JUMP", "JUMP BLOCK", "EXCITEMENT", "RIGHT HIT TO IDLE",
                        "LEFT HIT TO IDLE", "DOWN HIT TO IDLE"})
    b.Exit(s, "FIGHTER IDLE");
  // A fall passes into its lying loop on its own. The loops have no exit of their own, so the hero
  // stays down until a trigger such as "RightHitToIdle" moves it on.
  b.Exit("RIGHT UP HIT", "RIGHT UP HIT LOOP")
      .Exit("LEFT UP HIT", "LEFT UP HIT LOOP")
      .Exit("DOWN HIT", "DOWN HIT LOOP")
      .Exit("FIRE BALL HIT", "FIRE BALL HIT LOOP");
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> HeroController() {
  const HeroPoses p = MakeHeroPoses();
  using E = std::vector<std::pair<float, std::string>>;
  // The first and last pose are equal, so the loop has no jump; the event comes 0.02 s before the
  // wrap.
  auto idleClip = HeroClip("FIGHTER IDLE", 2.0f, true, {{0, p.idle}, {1.0f, p.breathe}, {2.0f, p.idle}},
                           E{{1.98f, "Random_Idle_Anim"}});
  // The shield is up from the first frame, with no raising phase. It holds until 0.001 s before
  // kBlockShieldDown, loses its trigger at that time, and the arm then returns to idle by
  // kBlockLength.
  auto leftClip = HeroClip("LEFT BLOCK", T::kBlockLength, false,
                           {{0, p.blockL},
                            {T::kBlockShieldDown - 0.001f, p.blockL},
                            {T::kBlockShieldDown, p.blockLOff},
                            {T::kBlockLength, p.idle}},
                           E{{T::kBlockFlag, "Enable_Button_Flag"}});
  auto rightClip = HeroClip("RIGHT BLOCK", T::kBlockLength, false,
                            {{0, p.blockR},
                             {T::kBlockShieldDown - 0.001f, p.blockR},
                             {T::kBlockShieldDown, p.blockROff},
                             {T::kBlockLength, p.idle}},
                            E{{T::kBlockFlag, "Enable_Button_Flag"}});
  // The landing event is sent at kJumpLand, while the crouch still has to straighten, and not at
  // the clip's end. The timing constants must rise in the order used here.
  auto jumpClip = HeroClip(
      "JUMP", T::kJumpLength, false,
      {{0, p.idle}, {T::kJumpUp, p.air}, {T::kJumpHold, p.air}, {T::kJumpLand, p.crouch}, {T::kJumpLength, p.idle}},
      E{{T::kJumpLand, "OnJumpAnimationFinish"}, {T::kJumpFlag, "Enable_Button_Flag"}});
  auto topClip = HeroClip(
      "JUMP BLOCK", T::kShieldUpLength, false,
      {{0, p.top}, {T::kShieldUpDown - 0.001f, p.top}, {T::kShieldUpDown, p.topOff}, {T::kShieldUpLength, p.idle}},
      E{{T::kShieldUpFlag, "Enable_Button_Flag"}});
  // Reaches the end pose at 0.45 and holds it to 0.6. The lying loop starts from that same pose,
  // so the change of state does not show.
  auto death = [&](const std::string& name, HeroPose end) {
    return HeroClip(name, 0.6f, false, {{0, p.idle}, {0.45f, end}, {0.6f, end}}, {});
  };
  auto loop = [&](const std::string& name, HeroPose end) {
    HeroPose twitch = end;
    twitch.armL += 6;
    return HeroClip(name, 1.2f, true, {{0, end}, {0.6f, twitch}, {1.2f, end}}, E{{0.0f, "Play_Death_Loop"}});
  };
  // Idle is reached at 0.7, and the events follow from 0.85 in the order listed. They must come
  // before 0.9, where the clip ends and the state leaves for idle.
  auto rise = [&](const std::string& name, HeroPose from) {
    return HeroClip(name, 0.9f, false, {{0, from}, {0.7f, p.idle}, {0.9f, p.idle}},
                    E{{0.85f, "ResetGameplay"}, {0.88f, "Disable_Particle_Effect"}, {0.89f, "Enable_Button_Flag"}});
  };
  // Two hops, peaking at 0.2 and 0.6, with the hero back at ground height between them.
  auto cheerClip =
      HeroClip("EXCITEMENT", 1.0f, false,
               {{0, p.idle}, {0.2f, p.cheer}, {0.4f, p.cheerDown}, {0.6f, p.cheer}, {0.85f, p.idle}, {1.0f, p.idle}},
               E{{0.98f, "Enable_Button_Flag"}});

  ControllerBuilder b("Hero");
  b.State("FIGHTER IDLE", idleClip)
      .State("LEFT BLOCK", leftClip)
      .State("RIGHT BLOCK", rightClip)
      .State("JUMP", jumpClip)
      .State("JUMP BLOCK", topClip)
      .State("RIGHT UP HIT", death("RIGHT UP HIT", p.rightFall))
      .State("RIGHT UP HIT LOOP", loop("RIGHT UP HIT LOOP", p.rightFall))
      .State("RIGHT HIT TO IDLE", rise("RIGHT HIT TO IDLE", p.rightFall))
      .State("LEFT UP HIT", death("LEFT UP HIT", p.leftFall))
      .State("LEFT UP HIT LOOP", loop("LEFT UP HIT LOOP", p.leftFall))
      .State("LEFT HIT TO IDLE", rise("LEFT HIT TO IDLE", p.leftFall))
      .State("DOWN HIT", death("DOWN HIT", p.down))
      .State("DOWN HIT LOOP", loop("DOWN HIT LOOP", p.down))
      .State("DOWN HIT TO IDLE", rise("DOWN HIT TO IDLE", p.down))
      .State("FIRE BALL HIT", death("FIRE BALL HIT", p.burnt))
      .State("FIRE BALL HIT LOOP", loop("FIRE BALL HIT LOOP", p.burnt))
      .State("EXCITEMENT", cheerClip)
      .Float("IdleBlendID", 1)
      .Default("FIGHTER IDLE");
  AddHeroTransitions(b);
  return std::move(b).Build();
}

}  // namespace ir::content
