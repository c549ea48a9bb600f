/*
 * Builds the dragon into a battle scene (rig, clips, state machine, fireball, effects and health
 * bar) and hands pointers to them to the director. BuildDragon makes the object tree first, then
 * the animator, whose clips find the parts by name path, and later the launcher poses, worked out
 * from the mouth's place at each hover point. Clips report back through named events, and triggers
 * choose the state. Layout constants, part positions and clips depend on each other, so moving a
 * part can mean a change in several places.
 */
#include "content/battle/dragon_world.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/battle/burst_settings.h"
#include "content/battle/clip_builder.h"
#include "content/battle/dragon_art.h"
#include "engine/animator.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/trigger_area.h"
#include "game/battle/ai_collision.h"
#include "game/battle/ai_handler.h"
#include "game/battle/throw_spear.h"

namespace ir::content {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using P = engine::AnimatedProperty;
namespace L = dragon_layout;

namespace {

// Clips reach parts by paths such as "Rig/Head/Jaw", so renaming or re-parenting one means
// changing the clips too. A null parent puts the object at the top of the scene.
GameObject& DragonPart(Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 scale = {1, 1}) {
  GameObject& o = s.CreateGameObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalScale(scale);
  return o;
}

engine::SpriteRenderer& DragonSprite(GameObject& o, ArtPtr art, int order) {
  auto& r = o.AddComponent<engine::SpriteRenderer>(std::move(art));
  r.sortingOrder = order;
  return r;
}

engine::ParticleSystem& DragonFx(Scene& s, const std::string& name, GameObject* parent, Vector2 pos,
                                 const engine::ParticleSettings& st) {
  GameObject& o = DragonPart(s, name, parent, pos);
  auto& p = o.AddComponent<engine::ParticleSystem>(st);
  o.SetActive(false);
  return p;
}

// ---- The dragon's clips ------------------------------------------------------

// One pose of the rig; wings beat on top of their base angle.
struct DragonPose {
  // rigY is an offset from kRigDrop, not a position. Angles are in degrees: a positive head angle
  // lifts the snout, a negative jaw angle opens the mouth.
  float rigY = 0, rigRot = 0;
  float wing = 18;  // base angle of both wings (0: straight up)
  float head = 0, jaw = 0, tail = 0;
  float alpha = 1;
};

// How the wings beat during a clip.
struct WingBeat {
  float period = 0.8f;  // seconds per wing beat (0: wings still)
  float amplitude = 42;
};

// Reads one field of the pose track at time t: held before the first and after the last pose,
// linear between. Poses must be non-empty and sorted by time. In DRAGON EXIT the wing goes from
// -12 at 0 to 18 at 0.6, so t = 0.3 gives u = 0.5 and 3 degrees.
float SampleDragonPose(const std::vector<std::pair<float, DragonPose>>& poses, float t, float DragonPose::*field) {
  if (t <= poses.front().first) return poses.front().second.*field;
  for (size_t i = 1; i < poses.size(); ++i) {
    if (t <= poses[i].first) {
      float t0 = poses[i - 1].first, t1 = poses[i].first;
      float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
      return engine::Lerp(poses[i - 1].second.*field, poses[i].second.*field, u);
    }
  }
  return poses.back().second.*field;
}

// A clip that keys every part of the rig (so no state inherits another's
// pose), with the wing beat sampled every quarter beat and a wing-beat sound
// event on every down stroke.
std::shared_ptr<const engine::AnimationClip> DragonRigClip(std::string name, float length, bool loop,
                                                           std::vector<std::pair<float, DragonPose>> poses,
                                                           WingBeat beat,
                                                           const std::vector<std::pair<float, std::string>>& events) {
  ClipBuilder c(std::move(name), length, loop);
  auto track = [&](const std::string& path, P prop, float DragonPose::*field) {
    std::vector<engine::Keyframe> keys;
    for (auto& [t, p] : poses) keys.push_back({t, p.*field});
    c.Key(path, prop, std::move(keys));
  };
  {
    std::vector<engine::Keyframe> keys;
    // The key replaces the height BuildDragon gave the rig, so the drop is added again here: rigY
    // 0.25 becomes -1.85.
    for (auto& [t, p] : poses) keys.push_back({t, p.rigY + L::kRigDrop});
    c.Key("Rig", P::PositionY, std::move(keys));
  }
  track("Rig", P::Rotation, &DragonPose::rigRot);
  track("Rig/Head", P::Rotation, &DragonPose::head);
  track("Rig/Head/Jaw", P::Rotation, &DragonPose::jaw);
  track("Rig/Tail", P::Rotation, &DragonPose::tail);
  track("Rig/Body", P::Alpha, &DragonPose::alpha);
  track("Rig/Head", P::Alpha, &DragonPose::alpha);
  std::vector<engine::Keyframe> front, back;
  // Four keys a beat catch the sine at 0, 1, 0 and -1, so both ends of the swing are kept. A hover
  // of 1.6 s with a beat of 0.8 s gets nine keys and flap sounds at 0.2 and 1.0.
  if (beat.period > 0) {
    int steps = static_cast<int>(std::ceil(length / (beat.period / 4)));
    for (int i = 0; i <= steps; ++i) {
      // The last step can overshoot and is held to the clip's end: DRAGON DEFEATED, 1.6 s with a
      // 1.1 s beat, has its seventh key at 1.6 instead of 1.65.
      float t = std::min(length, static_cast<float>(i) * beat.period / 4);
      float base = SampleDragonPose(poses, t, &DragonPose::wing);
      float flap = std::sin(2 * engine::kPi * t / beat.period);
      // flap -1 gives base + 10, and flap 1 takes the full amplitude off. Hovering, with base 18
      // and amplitude 42, the front wing moves between 28 and -14 degrees, the back one between 24
      // and -9.6.
      front.push_back({t, base + 10 - beat.amplitude * (0.5f + 0.5f * flap)});
      back.push_back({t, base + 6 - beat.amplitude * 0.8f * (0.5f + 0.5f * flap)});
    }
    // Down strokes: where the beat passes its lowest point.
    for (float t = beat.period * 0.25f; t < length - 1e-3f; t += beat.period) c.Event(t, "DragonFlapSound");
  } else {
    for (auto& [t, p] : poses) {
      front.push_back({t, p.wing});
      back.push_back({t, p.wing - 4});
    }
  }
  c.Key("Rig/WingFront", P::Rotation, std::move(front));
  c.Key("Rig/WingBack", P::Rotation, std::move(back));
  for (auto& [t, e] : events) c.Event(t, e);
  return std::move(c).Build();
}

std::shared_ptr<const engine::AnimatorController> DragonAnimatorController() {
  DragonPose rest;
  DragonPose bobUp = rest;
  bobUp.rigY = 0.25f;
  bobUp.tail = 6;
  DragonPose rear = rest;
  rear.head = 24;
  rear.rigRot = 4;
  rear.jaw = -8;
  DragonPose lunge = rest;
  lunge.head = -16;
  lunge.jaw = -34;
  lunge.rigRot = -3;
  DragonPose hurt = rest;
  hurt.head = 32;
  hurt.rigRot = 12;
  hurt.jaw = -20;
  hurt.alpha = 0.35f;
  DragonPose hurtLit = hurt;
  hurtLit.alpha = 1;
  DragonPose fall = rest;
  fall.rigRot = -24;
  fall.rigY = -0.9f;
  fall.head = -34;
  fall.jaw = -36;
  fall.wing = -12;
  fall.tail = -14;
  DragonPose fallDim = fall;
  fallDim.alpha = 0.35f;
  DragonPose flee = rest;
  flee.rigRot = -8;
  flee.head = 10;

  using E = std::vector<std::pair<float, std::string>>;
  auto entry = DragonRigClip("DRAGON ENTRY", 1.0f, true, {{0, rest}, {1.0f, rest}}, {0, 0}, {});
  // No exit follows this clip by itself: the state waits for the "Hovering" trigger, and the event
  // 0.02 s before the end reports that the flight is over.
  auto flyIn = DragonRigClip("DRAGON FLY IN", 3.5f, false, {{0, flee}, {1.2f, rest}, {2.4f, bobUp}, {3.5f, rest}},
                             {0.5f, 48}, E{{3.48f, "PlayHoveringAnim"}});
  auto hover = DragonRigClip("DRAGON HOVERING", 1.6f, true, {{0, rest}, {0.8f, bobUp}, {1.6f, rest}}, {0.8f, 42}, {});
  // Rears back until 0.55, then snaps forward in a tenth of a second; the throw event sits on the
  // first lunge key, when the jaw is widest at -34.
  auto spit =
      DragonRigClip("DRAGON SPIT", 1.0f, false, {{0, rest}, {0.55f, rear}, {0.65f, lunge}, {0.8f, lunge}, {1.0f, rest}},
                    {0.8f, 36}, E{{0.65f, "Throw_FireBall"}});
  auto damage = DragonRigClip("DRAGON DAMAGE", 0.8f, false,
                              {{0, hurt}, {0.15f, hurtLit}, {0.3f, hurt}, {0.45f, hurtLit}, {0.8f, rest}}, {0.4f, 30},
                              E{{0.78f, "DamageAnimEnd"}});
  auto defeated = DragonRigClip(
      "DRAGON DEFEATED", 1.6f, false,
      {{0, hurt}, {0.2f, hurtLit}, {0.4f, fallDim}, {0.6f, fall}, {0.8f, fallDim}, {1.0f, fall}, {1.6f, fall}},
      {1.1f, 16}, E{{1.58f, "PlayDragonExitAnim"}});
  // Begins on the fallen pose that DRAGON DEFEATED ends on, while DRAGON GOING begins at rest, so
  // each departure has its own starting pose.
  auto exit = DragonRigClip("DRAGON EXIT", 4.0f, false, {{0, fall}, {0.6f, flee}, {4.0f, flee}}, {0.4f, 50},
                            E{{0.1f, "DragonGoing"}, {3.98f, "Stay"}});
  auto going = DragonRigClip("DRAGON GOING", 4.0f, false, {{0, rest}, {0.4f, flee}, {4.0f, flee}}, {0.5f, 48},
                             E{{0.05f, "DragonGoingWithHealth"}, {3.98f, "Stay"}});

  ControllerBuilder b("Dragon");
  // Any-state transitions are listed by priority, the first one winning. Only spit and damage
  // return to hovering when they finish; the fly-in, the defeat and both departures stay until a
  // trigger comes.
  b.State("DRAGON ENTRY", entry)
      .State("DRAGON FLY IN", flyIn)
      .State("DRAGON HOVERING", hover)
      .State("DRAGON SPIT", spit)
      .State("DRAGON DAMAGE", damage)
      .State("DRAGON DEFEATED", defeated)
      .State("DRAGON EXIT", exit)
      .State("DRAGON GOING", going)
      .Default("DRAGON ENTRY")
      // Leaving wins over everything sent in the same frame.
      .Any("DragonGoing", "DRAGON GOING")
      .Any("DragonExit", "DRAGON EXIT")
      .Any("Defeated", "DRAGON DEFEATED")
      .Any("Damage", "DRAGON DAMAGE", true)
      .Any("Spit", "DRAGON SPIT", true)
      // Only the fly-in ends on "Hovering": a hover trigger still pending when
      // the first spit starts must not cut that spit short.
      .On("DRAGON FLY IN", "Hovering", "DRAGON HOVERING")
      .Any("AnyStateToEntry", "DRAGON FLY IN", true)
      .Any("Entry", "DRAGON ENTRY", true)
      .Exit("DRAGON SPIT", "DRAGON HOVERING")
      .Exit("DRAGON DAMAGE", "DRAGON HOVERING");
  return std::move(b).Build();
}

engine::ParticleSettings DragonBurst(Color a, Color b, int count, float speed, float size, float life) {
  return BurstSettings(a, b, count, speed, size, life, 0.35f, 0.3f);
}

// The launcher pose that rests the fireball (0, 4.7 in launcher axes) in the
// mouth and sends it at the hero's head. The director moves the fireball by
// minus its up axis taken in its own axes, which turns it twice by the
// launcher's rotation: so the launcher is turned by half the fall's angle.
game::Dragon::LauncherPose DragonLauncherFor(Vector2 mouth) {
  // Index 6 is the fireball's rest position in launcher axes, the same entry BuildDragon places
  // the ball with; the two must stay equal.
  const Vector2 rest = game::kBuiltInRestPositions[6];
  Vector2 d = (L::kAim - mouth).normalized();
  // The angle of the fall measured from straight down, positive towards +x. A mouth up and to the
  // left of the aim by equal amounts gives d about (0.71, -0.71), twice = 45 and half = 22.5.
  float twice = std::atan2(d.x, -d.y) * engine::kRad2Deg;
  float half = twice / 2;
  // Solved backwards: the launcher's position plus the turned rest offset must equal the mouth.
  return {mouth - engine::Rotate(rest, half), half};
}

}  // namespace

DragonParts BuildDragon(Scene& s, game::AIHandler& ai, game::SoundManager* sound, game::FlurryClass* flurry) {
  const float scale = ai.dragonScale;
  // The parts are drawn facing +x and the dragon starts off-screen on the right, so the negative x
  // scale turns it to face left, towards the hero.
  GameObject& root =
      DragonPart(s, "Dragon", nullptr, {game::Dragon::kOffScreenX, game::Dragon::kFlightHeight}, {-scale, scale});
  GameObject& rig = DragonPart(s, "Rig", &root, {0, L::kRigDrop});
  DragonSprite(DragonPart(s, "WingBack", &rig, {-0.2f, 0.9f}, {0.8f, 0.8f}), art::DragonWing(false), 20);
  DragonSprite(DragonPart(s, "Tail", &rig, {-1.9f, -0.2f}), art::DragonTail(), 21);
  DragonSprite(DragonPart(s, "Body", &rig, {0, 0}), art::DragonBody(), 22);
  GameObject& head = DragonPart(s, "Head", &rig, {0.9f, 0.55f});
  DragonSprite(head, art::DragonHead(), 24);
  // Child of the head, so it turns with it. Head and hinge offsets add up to (2.8, 0.45), and
  // kMouth lies 1.1 ahead of that, near the jaw's tip; move either part and kMouth has to follow.
  DragonSprite(DragonPart(s, "Jaw", &head, {1.9f, -0.1f}), art::DragonJaw(), 23);
  DragonSprite(DragonPart(s, "WingFront", &rig, {0.25f, 0.8f}, {0.8f, 0.8f}), art::DragonWing(true), 25);

  // Only a returned fireball can strike it: the area is off until a block.
  GameObject& hit = DragonPart(s, "DragonHit", &root, {L::kMouth.x - 0.5f, L::kMouth.y + 0.1f});
  // The area hangs on the root, not on the rig, so bobbing, lunging and falling do not move it.
  hit.SetTag("Dragon");
  auto& area = hit.AddComponent<engine::TriggerArea>(Vector2{2.6f, 1.8f});
  area.SetEnabled(false);

  auto& animator = root.AddComponent<engine::Animator>(DragonAnimatorController());
  auto& dragon = root.AddComponent<game::Dragon>(ai, sound, flurry);
  root.AddComponent<game::ThrowSpear>(ai, sound);

  dragon.dragonHit = &DragonFx(s, "DragonHitSparks", &root, {L::kMouth.x - 0.6f, L::kMouth.y},
                               DragonBurst(Color{1, 0.95f, 0.6f, 1}, Color{1, 0.3f, 0.1f, 0}, 40, 6, 0.2f, 0.6f));

  // Hover and off-screen points.
  auto point = [&](const std::string& name, float x) {
    return &DragonPart(s, name, nullptr, {x, game::Dragon::kFlightHeight}).transform();
  };
  dragon.dragonTargetPosL = point("DragonTargetPosL", -L::kHoverX);
  dragon.dragonTargetPosR = point("DragonTargetPosR", L::kHoverX);
  dragon.dragonSpawnPosL = point("DragonSpawnPosL", -game::Dragon::kOffScreenX);
  dragon.dragonSpawnPosR = point("DragonSpawnPosR", game::Dragon::kOffScreenX);

  // The fireball on its launcher, one pose per side.
  Vector2 mouthL{-L::kHoverX + L::kMouth.x * scale, game::Dragon::kFlightHeight + L::kMouth.y * scale};
  // The right mouth is the left one mirrored about x 0. With a scale of 0.4 the mouths sit at x
  // -1.64 and 1.64, 0.66 below the flight height.
  Vector2 mouthR{-mouthL.x, mouthL.y};
  dragon.launcherLeft = DragonLauncherFor(mouthL);
  dragon.launcherRight = DragonLauncherFor(mouthR);
  // No parent: the ball must not inherit the dragon's mirrored scale or its motion.
  GameObject& launcher = DragonPart(s, "FireBallLauncher", nullptr, dragon.launcherRight.position);
  launcher.transform().SetLocalRotation(dragon.launcherRight.rotation);
  dragon.fireBallLauncher = &launcher.transform();
  GameObject& ball = DragonPart(s, "FireBall", &launcher, game::kBuiltInRestPositions[6]);
  ball.SetTag("FireBall");
  auto& ballRenderer = DragonSprite(ball, art::FireBall(), 31);
  ballRenderer.SetEnabled(false);
  ball.AddComponent<game::AICollision>(ai);
  auto& ballArea = ball.AddComponent<engine::TriggerArea>();
  ballArea.shape = engine::TriggerArea::Shape::Circle;
  ballArea.radius = 0.3f;
  engine::ParticleSettings flames;
  flames.loop = true;
  flames.duration = 1;
  flames.rateOverTime = 70;
  flames.lifetimeMin = 0.2f;
  flames.lifetimeMax = 0.45f;
  flames.speedMin = 0.2f;
  flames.speedMax = 0.9f;
  flames.emitRadius = 0.15f;
  flames.startColor = Color{1, 0.85f, 0.3f, 0.95f};
  flames.endColor = Color{0.8f, 0.15f, 0.05f, 0};
  flames.startSize = 0.26f;
  flames.endSize = 0.06f;
  flames.gravity = {0, 1.2f};
  dragon.fireBallParticle = &DragonFx(s, "FireBallFlames", &ball, {0, 0}, flames);

  // Puffs of smoke at either mouth when a fireball leaves it.
  auto puff = DragonBurst(Color{1, 0.7f, 0.35f, 0.9f}, Color{0.35f, 0.3f, 0.3f, 0}, 24, 2.2f, 0.32f, 0.6f);
  puff.gravity = {0, 1.5f};
  dragon.dashPuffLeftSpawn = &DragonFx(s, "DashPuffLeft", nullptr, mouthL, puff);
  dragon.dashPuffRightSpawn = &DragonFx(s, "DashPuffRight", nullptr, mouthR, puff);

  // Hides the dragon with the parts below it; the launcher, ball, puffs and points are not its
  // children and are unaffected.
  root.SetActive(false);
  ai.dragon = &root;
  ai.dragonAnimator = &animator;
  ai.dragonCollider = &area;
  ai.renderer_FireBall = &ballRenderer;
  ai.dragonController = &dragon;
  return {&dragon, &ball};
}

void BuildDragonHealthBar(Scene& s, game::AIHandler& ai, GameObject& canvas) {
  // The top-left corner, above the cannoneer's head: the bombs' arcs rise
  // just right of it, the dragon hovering on the left stays right of x -335,
  // and the coin counter sits on the right beside the pause button.
  GameObject& bar = DragonPart(s, "DragonHealthBar", &canvas, {-548, 314});
  bar.AddComponent<engine::RectTransform>(Vector2{104, 24});
  bar.AddComponent<engine::Image>(Color::white()).art = art::DragonHealthFrame();
  GameObject& fill = DragonPart(s, "Fill", &bar, {-46, 0});
  // The pivot at the left middle keeps the left end fixed when the fill is scaled in x. Starting
  // at -46 and 92 wide, it leaves 6 free at each end of the 104 wide frame.
  fill.AddComponent<engine::RectTransform>(Vector2{92, 15}, Vector2{0, 0.5f});
  auto& fillImage = fill.AddComponent<engine::Image>(Color::white());
  fillImage.art = art::DragonHealthFill();
  fillImage.raycastTarget = false;
  GameObject& caption = DragonPart(s, "Caption", &bar, {-18, 30});
  caption.AddComponent<engine::RectTransform>(Vector2{140, 26});
  auto& captionText = caption.AddComponent<engine::Text>();
  captionText.SetText("DRAGON");
  captionText.fontSize = 20;
  captionText.fontStyle = engine::FontStyle::Bold;
  captionText.color = Color::RGBA8(255, 214, 92);
  captionText.outlineColor = Color::RGBA8(60, 20, 16);
  captionText.outlineWidth = 2;
  GameObject& icon = DragonPart(s, "Icon", &bar, {-70, 2});
  icon.AddComponent<engine::RectTransform>(Vector2{34, 30});
  auto& iconImage = icon.AddComponent<engine::Image>(Color::white());
  iconImage.art = art::DragonIcon();
  iconImage.raycastTarget = false;
  bar.SetActive(false);
  ai.dragonHealthBarParent = &bar;
  ai.dragonHealthBar = &fill.transform();
}

}  // namespace ir::content
