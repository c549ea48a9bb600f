/*
 * Assembles one castle's battle as scene objects and wires them to the director, an AIHandler.
 * BuildBattleWorld at the end runs the steps in order: the sound and the director come first
 * because later steps take references to them, and the revive effects need the finished hero. The
 * scene's objects own the components, while the builders leave plain pointers to them in the
 * director's fields and in the returned BattleWorld. Animation clips find the parts by object name
 * and path, so renaming an object here means changing its clips too.
 */
#include "content/battle/battle_world.h"

#include <algorithm>
#include <cmath>

#include "content/ambient/battle_ambience.h"
#include "content/battle/battle_art.h"
#include "content/battle/battle_timing.h"
#include "content/battle/burst_settings.h"
#include "content/battle/clip_builder.h"
#include "content/battle/dragon_world.h"
#include "content/battle/hero_animator.h"
#include "content/battle/tutorial_world.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/trigger_area.h"
#include "game/battle/ai_collision.h"
#include "game/battle/ai_handler.h"
#include "game/battle/input_handler.h"
#include "game/battle/restart_game_n_play_death_anim.h"
#include "game/battle/sound_manager.h"
#include "game/battle/throw_spear.h"

namespace ir::content {

using engine::AnimatedProperty;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;
using P = engine::AnimatedProperty;
namespace T = timing;

namespace {

// Position, scale and rotation are local to the parent, so a child of a mirrored object is
// mirrored with it. Without a parent they are world values.
GameObject& Obj(Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 scale = {1, 1},
                float rot = 0) {
  GameObject& o = s.CreateGameObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalScale(scale);
  o.transform().SetLocalRotation(rot);
  return o;
}

engine::SpriteRenderer& Sprite(GameObject& o, ArtPtr art, int order) {
  auto& r = o.AddComponent<engine::SpriteRenderer>(std::move(art));
  r.sortingOrder = order;
  return r;
}

// The object starts inactive unless the caller asks otherwise. The returned pointer belongs to
// that object, so it must not be kept beyond the scene's life.
engine::ParticleSystem* Fx(Scene& s, const std::string& name, GameObject* parent, Vector2 pos,
                           engine::ParticleSettings st, bool active = false) {
  GameObject& o = Obj(s, name, parent, pos);
  auto& p = o.AddComponent<engine::ParticleSystem>(st);
  o.SetActive(active);
  return &p;
}

engine::ParticleSettings Burst(Color a, Color b, int count, float speed, float size, float life) {
  return BurstSettings(a, b, count, speed, size, life);
}

// ---- Hero poses and clips ----------------------------------------------------

// ---- Attackers -----------------------------------------------------------------

// The castle's idle trigger, the one the director sends at the start of a run.
const char* IdleTrigger(int castle) {
  // Castles count from 0 but the trigger names from 1: castle 1 gets the BG2 trigger, castle 2 the
  // BG3 one, and castle 0 the plain name.
  return castle == 1 ? "AnyStateToIdleBG2" : (castle == 2 ? "AnyStateToIdleBG3" : "AnyStateToIdle");
}

// Each attacker's animator carries only the transitions its castle uses: an
// animator scans its transitions every frame.
std::shared_ptr<const engine::AnimatorController> EnemyController(const std::string& spearTrigger,
                                                                  const std::string& revert, int castle) {
  // The throw event and the hiding of the held weapon share tf, so at 0.70 s the weapon leaves the
  // hand in step with the projectile's release. The remaining 0.05 s of the clip is
  // follow-through.
  const float tf = T::kThrowFrame, len = T::kWindupLength;
  // Idle also keys what it does not move. The single rotation key at 0 straightens a body that a
  // throw left leaning, and the two Active tracks put the spear back in the hand and hide the
  // bomb.
  auto idle = ClipBuilder("ENEMY IDLE", 1.6f, true)
                  .Key("Body", P::PositionY, {{0, 0}, {0.8f, 0.05f}, {1.6f, 0}})
                  .Key("Body", P::Rotation, {{0, 0}})
                  .Key("Arm", P::Rotation, {{0, 0}, {0.8f, 6}, {1.6f, 0}})
                  .Hold("Arm/HeldSpear", P::Active, 1)
                  .Hold("HeldBomb", P::Active, 0)
                  .Build();
  // The arm draws back to -150 degrees by 0.62 s and then whips forward to 15 by 0.70 s, which is
  // 165 degrees in 0.08 s. The event at the end of that swing has to stay on the same time as the
  // key that hides the spear.
  auto spear = ClipBuilder("SPEAR WINDUP", len)
                   .Key("Body", P::PositionY, {{0, 0}})
                   .Key("Body", P::Rotation, {{0, 0}, {0.5f, -9}, {tf, 6}, {len, 6}})
                   .Key("Arm", P::Rotation, {{0, 0}, {0.5f, -140}, {0.62f, -150}, {tf, 15}, {len, 15}})
                   .Key("Arm/HeldSpear", P::Active, {{0, 1}, {tf, 0}})
                   .Hold("HeldBomb", P::Active, 0)
                   .Event(tf, "Throw_Spear_Now")
                   .Build();
  // Repeats the wind-up's last values, 6 and 15 degrees, so the change of state shows no jump. It
  // loops because no exit leads out of this state: the attacker stays empty-handed until a trigger
  // moves him on.
  auto spearThrown = ClipBuilder("SPEAR THROWN", 0.5f, true)
                         .Key("Body", P::Rotation, {{0, 6}})
                         .Key("Arm", P::Rotation, {{0, 15}})
                         .Hold("Arm/HeldSpear", P::Active, 0)
                         .Hold("HeldBomb", P::Active, 0)
                         .Build();
  // The bomb is lifted from (-1.45, -1.2) to (-1.08, 0.43) by 0.45 s, together with the arm's
  // swing to -175 degrees, and then rests overhead until it is hidden at the throw. Its end point
  // equals the position BuildEnemy gives HeldBomb, so a change to one needs the other.
  auto bomb = ClipBuilder("BOMB WINDUP", len)
                  .Key("Body", P::Rotation, {{0, 0}, {0.5f, -6}, {tf, 8}, {len, 8}})
                  .Key("Arm", P::Rotation, {{0, 0}, {0.45f, -175}, {tf, -120}, {len, -60}})
                  .Hold("Arm/HeldSpear", P::Active, 0)
                  .Key("HeldBomb", P::Active, {{0, 1}, {tf, 0}})
                  .Key("HeldBomb", P::PositionX, {{0, -1.45f}, {0.45f, -1.08f}})
                  .Key("HeldBomb", P::PositionY, {{0, -1.2f}, {0.45f, 0.43f}})
                  .Event(tf, "ThrowBomb")
                  .Build();
  // Holds the bomb wind-up's last angles, 8 and -60 degrees, until a trigger arrives.
  auto bombThrown = ClipBuilder("BOMB THROWN", 0.5f, true)
                        .Key("Body", P::Rotation, {{0, 8}})
                        .Key("Arm", P::Rotation, {{0, -60}})
                        .Hold("Arm/HeldSpear", P::Active, 0)
                        .Hold("HeldBomb", P::Active, 0)
                        .Build();
  ControllerBuilder b("Enemy");
  b.State("IDLE", idle)
      .State("SPEAR WINDUP", spear)
      .State("SPEAR THROWN", spearThrown)
      .State("BOMB WINDUP", bomb)
      .State("BOMB THROWN", bombThrown)
      .Default("IDLE")
      // The revert comes first: the kill that sends it is followed in the
      // same frame by the next attack's trigger, and an animator takes one
      // trigger per frame. Reverting first lets the new wind-up start a frame
      // later instead of being cut off by the stale revert.
      .Any(revert, "IDLE", true)
      .Any(spearTrigger, "SPEAR WINDUP");
  // Spear Fear's men throw no bombs.
  if (castle != 0) b.Any("ThrowBomb", "BOMB WINDUP");
  // The exits lead from each finished wind-up into its held pose. For castle 0 the bomb states
  // exist but nothing triggers them, since the transition above is left out.
  b.Any(IdleTrigger(castle), "IDLE", true).Exit("SPEAR WINDUP", "SPEAR THROWN").Exit("BOMB WINDUP", "BOMB THROWN");
  return std::move(b).Build();
}

std::shared_ptr<const engine::AnimatorController> ChariotController(const std::string& fire, const std::string& revert,
                                                                    int castle) {
  const float tf = T::kThrowFrame, len = T::kWindupLength;
  auto idle = ClipBuilder("CHARIOT IDLE", 1.2f, true)
                  .Key("Cart", P::PositionY, {{0, 0}, {0.6f, 0.03f}, {1.2f, 0}})
                  .Key("Crossbow/Bolt", P::PositionX, {{0, -1.5f}})
                  .Hold("Crossbow/Bolt", P::Active, 1)
                  .Key("Crossbow", P::Rotation, {{0, 0}})
                  .Key("Crossbowman", P::PositionX, {{0, 0}})
                  .Build();
  // The bolt slides back 0.55 units, from -1.5 to -0.95, as the bow is drawn. The chariot faces
  // -x, so a larger x means further from the target. The bolt then disappears at the same moment
  // the event fires.
  auto windup = ClipBuilder("CHARIOT WINDUP", len)
                    .Key("Cart", P::PositionY, {{0, 0}})
                    .Key("Crossbow/Bolt", P::PositionX, {{0, -1.5f}, {0.55f, -0.95f}, {tf, -0.95f}})
                    .Key("Crossbow/Bolt", P::Active, {{0, 1}, {tf, 0}})
                    .Key("Crossbow", P::Rotation, {{0, 0}, {0.55f, -3}, {tf, 4}, {len, 2}})
                    .Key("Crossbowman", P::PositionX, {{0, 0}, {0.55f, 0.15f}, {tf, -0.05f}})
                    .Event(tf, "Throw_Spear_Now")
                    .Build();
  // The bow keeps the 2 degrees the wind-up ended on and the bolt stays hidden. Only the revert or
  // the idle trigger reloads it, by returning to IDLE, where the bolt is shown at -1.5 again.
  auto fired = ClipBuilder("CHARIOT FIRED", 0.5f, true)
                   .Hold("Crossbow/Bolt", P::Active, 0)
                   .Key("Crossbow", P::Rotation, {{0, 2}})
                   .Key("Crossbowman", P::PositionX, {{0, 0}})
                   .Build();
  // The revert stands ahead of the fire trigger for the same reason as in EnemyController.
  ControllerBuilder b("Chariot");
  b.State("IDLE", idle)
      .State("WINDUP", windup)
      .State("FIRED", fired)
      .Default("IDLE")
      .Any(revert, "IDLE", true)
      .Any(fire, "WINDUP")
      .Any(IdleTrigger(castle), "IDLE", true)
      .Exit("WINDUP", "FIRED");
  return std::move(b).Build();
}

// The bomb's arc, in its launcher's axes: a quadratic curve from the rest
// position high over the field down onto the hero's face.
std::shared_ptr<const engine::AnimatorController> BombController(const engine::Transform& launcher, Vector2 rest) {
  // The launcher's transform is read here once and baked into the keys, so the launcher and its
  // parents must already be in their final place. Moving them later would carry the landing point
  // along with them.
  Vector2 p0 = launcher.TransformPoint(rest);
  Vector2 p2 = layout::kBombTarget;
  // The control point sits about a quarter of the way from the target back to the start, which
  // makes the fall steeper than the climb. With a start at x 8 and a target at x 0 it would be at
  // x 2.08. The curve does not reach its height of 7.6: halfway through, the bomb is at 3.8 plus a
  // quarter of the sum of both end heights.
  Vector2 p1{p2.x + (p0.x - p2.x) * 0.26f, 7.6f};
  std::vector<engine::Keyframe> xs, ys, rs;
  const int n = 24;
  // The loop includes n, giving 25 keys about 0.042 s apart. The last one, at t = 1, puts the bomb
  // exactly on the target at kBombFlight.
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    Vector2 w = p0 * ((1 - t) * (1 - t)) + p1 * (2 * t * (1 - t)) + p2 * (t * t);
    // The curve is worked out in world space, but the clip drives the local position. Going back
    // through the launcher also undoes the left attacker's mirroring, so one formula serves both
    // sides.
    Vector2 l = launcher.InverseTransformPoint(w);
    float time = t * T::kBombFlight;
    xs.push_back({time, l.x});
    ys.push_back({time, l.y});
    // One and a third turns over the whole flight: -240 degrees halfway, -480 at the end.
    rs.push_back({time, -480.0f * t});
  }
  // The empty path means the animator's own object, the bomb itself.
  auto away = ClipBuilder("BOMB AWAY", T::kBombFlight)
                  .Key("", P::PositionX, std::move(xs))
                  .Key("", P::PositionY, std::move(ys))
                  .Key("", P::Rotation, std::move(rs))
                  .Build();
  ControllerBuilder b("Bomb");
  // The idle state has no clip, so it does not drive the bomb's position. The flight state takes
  // BombSpeed as its speed parameter, with 1 as the default.
  b.State("BOMB IDLE", nullptr)
      .State("BOMB AWAY", away, 1, "BombSpeed")
      .Float("BombSpeed", 1)
      .Default("BOMB IDLE")
      .Any("BombAway", "BOMB AWAY", true)
      .Any("BombIdle", "BOMB IDLE", true);
  return std::move(b).Build();
}

// One projectile: named, tagged, hidden, with its trigger area and contact dispatch.
GameObject& Projectile(Scene& s, game::AIHandler& ai, const std::string& name, const std::string& tag,
                       GameObject* parent, Vector2 rest, ArtPtr art, float rot) {
  GameObject& o = Obj(s, name, parent, rest, {1, 1}, rot);
  o.SetTag(tag);
  auto& r = Sprite(o, std::move(art), 30);
  // Only the picture is switched off. The object stays active, so its components go on existing
  // and being found, and showing the projectile is a matter of enabling the renderer.
  r.SetEnabled(false);
  // The callers add the trigger area afterwards because its shape differs: a 1.2 by 0.16 box for a
  // spear, 0.9 by 0.12 for a chariot's arrow, a circle of radius 0.24 for a bomb.
  o.AddComponent<game::AICollision>(ai);
  return o;
}

// Carries one attacker's parts to BuildAttackers, which copies the pointers into the director. It
// owns nothing.
struct EnemyRefs {
  GameObject* root;
  engine::Animator* animator;
  GameObject* spear;
  GameObject* bomb;
  engine::Animator* bombAnimator;
  engine::TriggerArea* hitbox;
};

EnemyRefs BuildEnemy(Scene& s, game::AIHandler& ai, game::SoundManager* sound, const CastleLook& look, int castle,
                     bool right) {
  std::string side = right ? "Right" : "Left";
  Vector2 pos = right ? layout::kRightEnemy : Vector2{-layout::kRightEnemy.x, layout::kRightEnemy.y};
  // The left attacker is the right one with x scaled by -1, so the child positions below are
  // written once, for the right side. A child at x -1.1 lies 1.1 units from the root towards the
  // middle of the field on either side.
  GameObject& root = Obj(s, right ? "RightEnemy" : "LeftEnemy", nullptr, pos, {right ? 1.0f : -1.0f, 1.0f});
  // The siege tower he stands on (his feet at y -2.55).
  GameObject& tower = Obj(s, "SiegeTower", &root, {-1.1f, -2.55f});
  Sprite(tower, art::SiegeTower(look, castle), 2);
  GameObject& body = Obj(s, "Body", &root, {0, 0});
  Sprite(body, art::EnemyBody(look, castle), 5);
  GameObject& arm = Obj(s, "Arm", &root, {-1.0f, -0.75f});
  Sprite(arm, art::EnemyArm(look), 6);
  // The spear hangs under the arm and swings with it, which is why the clips address it as
  // "Arm/HeldSpear".
  GameObject& held = Obj(s, "HeldSpear", &arm, {0, 0});
  Sprite(held, art::HeldSpear(), 6);
  // Unlike the spear, the bomb hangs under the root, so the arm's rotation does not carry it. The
  // wind-up clip has to move it with position keys of its own.
  GameObject& heldBomb = Obj(s, "HeldBomb", &root, {-1.08f, 0.43f});
  Sprite(heldBomb, art::Bomb(), 7);
  heldBomb.SetActive(false);
  // The trigger names are not symmetrical: the left side uses LeftSoldier and LSoldierRevert. They
  // must match the strings the sender uses, since a misspelt trigger is no compile error.
  auto& animator = root.AddComponent<engine::Animator>(
      EnemyController(right ? "RightEnemy" : "LeftSoldier", right ? "RightEnemyRev" : "LSoldierRevert", castle));
  root.AddComponent<game::ThrowSpear>(ai, sound);
  // Hit box of the thrower: his body and the space over his head where he
  // holds a bomb.
  GameObject& hit = Obj(s, right ? "TowerRightHit" : "TowerLeftHit", &root, {-1.1f, -0.95f});
  hit.SetTag(right ? "TowerRight" : "TowerLeft");
  // Centred at y -0.95 and 3.3 tall, the box runs from -2.6, just under his feet, to 0.7, just
  // above the held bomb's centre at 0.43.
  auto& hitbox = hit.AddComponent<engine::TriggerArea>(Vector2{1.0f, 3.3f});
  // The spear at its rest position, in his axes.
  const size_t si = right ? 0 : 1;
  // The index picks both the name and the rest position, and it has to agree with the projectile's
  // slot in the director's aiObjects: 0 is the right spear, 1 the left one. The name doubles as
  // the tag.
  GameObject& spear =
      Projectile(s, ai, std::string(game::kProjectileNames[si]), std::string(game::kProjectileNames[si]), &root,
                 game::kBuiltInRestPositions[si], art::Spear(), 20);
  spear.AddComponent<engine::TriggerArea>(Vector2{1.2f, 0.16f});
  // The bomb, carried by its own animator along its arc.
  GameObject& launcher = Obj(s, right ? "BombLauncherR" : "BombLauncherL", &root,
                             right ? layout::kRightBombLauncher : layout::kLeftBombLauncher);
  const size_t bi = right ? 4 : 5;
  GameObject& bomb = Projectile(s, ai, std::string(game::kProjectileNames[bi]), std::string(game::kProjectileNames[bi]),
                                &launcher, game::kBuiltInRestPositions[bi], art::Bomb(), 0);
  auto& area = bomb.AddComponent<engine::TriggerArea>();
  area.shape = engine::TriggerArea::Shape::Circle;
  area.radius = 0.24f;
  // Built after the launcher has been parented and placed, because BombController reads its world
  // transform.
  auto& bombAnimator =
      bomb.AddComponent<engine::Animator>(BombController(launcher.transform(), game::kBuiltInRestPositions[bi]));
  engine::ParticleSettings smoke;
  smoke.loop = true;
  smoke.duration = 1;
  // With lives of 0.3 to 0.6 s, 40 puffs a second keep roughly 12 to 24 of them in the air.
  smoke.rateOverTime = 40;
  smoke.lifetimeMin = 0.3f;
  smoke.lifetimeMax = 0.6f;
  smoke.speedMin = 0.1f;
  smoke.speedMax = 0.4f;
  smoke.startColor = Color{0.9f, 0.9f, 0.85f, 0.6f};
  smoke.endColor = Color{0.5f, 0.5f, 0.5f, 0};
  smoke.startSize = 0.18f;
  smoke.endSize = 0.35f;
  // As a child of the bomb, the smoke follows it along the arc. It is one of the few effects here
  // that start active.
  auto* trail = Fx(s, "BombTrail", &bomb, {0, 0}, smoke, true);
  if (right)
    ai.bombParticleR = trail;
  else
    ai.bombParticleL = trail;
  return {&root, &animator, &spear, &bomb, &bombAnimator, &hitbox};
}

struct ChariotRefs {
  engine::Animator* animator;
  GameObject* arrow;
};

ChariotRefs BuildChariot(Scene& s, game::AIHandler& ai, game::SoundManager* sound, const CastleLook& look, int castle,
                         bool right) {
  // The wall is an object of its own outside the mirrored root, so its art is not flipped and the
  // 0.05 shift outwards needs its sign chosen by hand.
  Vector2 pos = right ? layout::kRightChariot : Vector2{-layout::kRightChariot.x, layout::kRightChariot.y};
  // The outer wall it stands on, in front of the attackers' siege towers.
  Sprite(Obj(s, right ? "OuterWallRight" : "OuterWallLeft", nullptr, {pos.x + (right ? 0.05f : -0.05f), pos.y - 1.2f}),
         art::OuterWall(look, castle), 3);
  GameObject& root = Obj(s, right ? "ChariotRight" : "ChariotLeft", nullptr, pos, {right ? 1.0f : -1.0f, 1.0f});
  GameObject& man = Obj(s, "Crossbowman", &root, {0, 0});
  // The sorting orders put the man (7) behind the cart (8), with the bow and its bolt (9) in front
  // of both.
  Sprite(man, art::Crossbowman(look), 7);
  GameObject& bow = Obj(s, "Crossbow", &root, {0, 0});
  Sprite(bow, art::Crossbow(), 9);
  // The bolt lying on the bow is only a picture. The one that flies is the separate projectile
  // built below, while this one is shown and hidden by the clips.
  GameObject& bolt = Obj(s, "Bolt", &bow, {-1.5f, 0.29f});
  Sprite(bolt, art::Bolt(), 9);
  GameObject& cart = Obj(s, "Cart", &root, {0, 0});
  Sprite(cart, art::ChariotCart(look, castle), 8);
  auto& animator = root.AddComponent<engine::Animator>(ChariotController(
      right ? "ChariotRightEnemy" : "ChariotLeft", right ? "ChariotRightEnemyRev" : "ChariotLeftRev", castle));
  root.AddComponent<game::ThrowSpear>(ai, sound);
  GameObject& hit = Obj(s, right ? "ChariotRightHit" : "ChariotLeftHit", &root, {0.2f, -0.2f});
  hit.SetTag(right ? "Chariot Right" : "Chariot Left");
  hit.AddComponent<engine::TriggerArea>(Vector2{2.0f, 1.6f});
  // Here the left side comes first, 2 for left and 3 for right, the reverse of the spears (right
  // 0, left 1) and the bombs (right 4, left 5).
  const size_t ai_index = right ? 3 : 2;
  // Both arrows share the tag "ChariotArrow", so the tag alone does not tell which side an arrow
  // came from. The name does.
  GameObject& arrow = Projectile(s, ai, std::string(game::kProjectileNames[ai_index]), "ChariotArrow", &root,
                                 game::kBuiltInRestPositions[ai_index], art::Bolt(), 0);
  arrow.AddComponent<engine::TriggerArea>(Vector2{0.9f, 0.12f});
  return {&animator, &arrow};
}

// ---- UI --------------------------------------------------------------------------

engine::Text& Label(Scene& s, const std::string& name, GameObject* canvas, Vector2 pos, Vector2 size, float font,
                    Color color) {
  GameObject& o = Obj(s, name, canvas, pos);
  o.AddComponent<engine::RectTransform>(size);
  auto& t = o.AddComponent<engine::Text>();
  t.fontSize = font;
  t.color = color;
  t.fontStyle = engine::FontStyle::Bold;
  t.outlineColor = Color::RGBA8(56, 117, 118);
  t.outlineWidth = 3;
  return t;
}

engine::Button& GameButton(Scene& s, const std::string& name, GameObject* canvas, Vector2 pos, Vector2 size,
                           ArtPtr glyph, const std::string& handler, Color top, Color bottom) {
  GameObject& o = Obj(s, name, canvas, pos);
  o.AddComponent<engine::RectTransform>(size);
  auto& img = o.AddComponent<engine::Image>(Color{1, 1, 1, 0.85f});
  img.art = art::ButtonPlate(top, bottom);
  auto& b = o.AddComponent<engine::Button>();
  b.targetGraphic = &img;
  // The handler is bound by name, so the string must match a registered handler exactly. The
  // compiler does not check it.
  b.onClick.AddNamed(handler);
  GameObject& g = Obj(s, "Glyph", &o, {0, 0});
  g.AddComponent<engine::RectTransform>(size);
  auto& gi = g.AddComponent<engine::Image>(Color::white());
  gi.art = std::move(glyph);
  // The glyph is as large as the plate and lies over it. If it took raycasts, it would catch the
  // presses meant for the button's plate.
  gi.raycastTarget = false;
  return b;
}

// The steps of BuildBattleWorld, in the order it takes them.

// Camera and the backdrop.
void BuildBackdrop(Scene& s, const CastleLook& look, int castle) {
  GameObject& cam = Obj(s, "Main Camera", nullptr, {0, 0});
  cam.AddComponent<engine::Camera>().backgroundColor = look.fill;
  Sprite(Obj(s, "Sky", nullptr, {0, 0}), art::Sky(look, castle), -100);
  BuildBattleAmbience(s, look);
}

// Sound.
game::SoundManager& BuildSound(Scene& s, game::BattleContext& ctx, const BattleWorldOptions& options) {
  GameObject& audio = Obj(s, "SoundManager", nullptr, {0, 0});
  auto& sound = audio.AddComponent<game::SoundManager>(ctx.global, ctx.trace, ctx.random);
  // Separate sources let music, taps, battle cues, the death loop, the dragon and the coins sound
  // at the same time, each with its own volume. They share one object, so they must be told apart
  // by these pointers and not by a component lookup.
  sound.bgSoundSrc = &audio.AddComponent<engine::AudioSource>();
  sound.tapSoundSrc = &audio.AddComponent<engine::AudioSource>();
  sound.inGameSoundSrc = &audio.AddComponent<engine::AudioSource>();
  sound.inGameDeathLoop = &audio.AddComponent<engine::AudioSource>();
  sound.dragonSoundSrc = &audio.AddComponent<engine::AudioSource>();
  sound.coinAddSoundSrc = &audio.AddComponent<engine::AudioSource>();
  sound.bgSoundSrc->volume = 0.55f;
  sound.inGameDeathLoop->volume = 0.6f;
  sound.audioClips = options.clips;
  return sound;
}

// The director.
game::AIHandler& BuildDirector(Scene& s, game::BattleContext& ctx, const BattleWorldOptions& options,
                               game::SoundManager& sound) {
  GameObject& director = Obj(s, "AIHandler", nullptr, {0, 0});
  // The director is created almost bare, because the projectiles and throwers need a reference to
  // it. The later steps fill in its pointers, and all of that has to be finished before its first
  // frame.
  auto& ai = director.AddComponent<game::AIHandler>(ctx);
  ai.analyticsLive = options.analyticsLive;
  ai.sound = &sound;
  ai.wave_end_text_Array_1 = options.waveEndHeadlines;
  ai.wave_end_text_Array_2 = options.waveEndSubLines;
  ai.Death_Msgs = options.deathMsgs;
  return ai;
}

// The hero's tower.
void BuildHeroTower(Scene& s, const CastleLook& look) {
  GameObject& tower = Obj(s, "HeroTower", nullptr, {0, layout::kHeroFeetY});
  Sprite(tower, art::HeroTower(look), 0);
  GameObject& parapet = Obj(s, "Parapet", &tower, {0, 0});
  Sprite(parapet, art::TowerParapet(look), 1);
}

// Attackers, the dragon, and the projectile references by index.
void BuildAttackers(Scene& s, game::AIHandler& ai, game::SoundManager& sound, const CastleLook& look, int castle,
                    const BattleWorldOptions& options) {
  EnemyRefs re = BuildEnemy(s, ai, &sound, look, castle, true);
  EnemyRefs le = BuildEnemy(s, ai, &sound, look, castle, false);
  ChariotRefs rc = BuildChariot(s, ai, &sound, look, castle, true);
  ChariotRefs lc = BuildChariot(s, ai, &sound, look, castle, false);
  ai.RT_Enemy_Animator = re.animator;
  ai.LT_Enemy_Animator = le.animator;
  ai.R_Chariot = rc.animator;
  ai.L_Chariot = lc.animator;
  ai.bomb_RT_Animator = re.bombAnimator;
  ai.bomb_LT_Animator = le.bombAnimator;
  ai.towerRightCollider = re.hitbox;
  ai.towerLeftCollider = le.hitbox;
  // Cannoneers only throw bombs in the second and third castle.
  if (castle == 0) {
    // In the first castle the bombs are still built and only deactivated. That way the director's
    // slots 4 and 5 and the bomb renderers point at real objects in every castle.
    re.bomb->SetActive(false);
    le.bomb->SetActive(false);
  }

  // Dragon hook: the dragon, its fireball and effects (dragon_world.h),
  // hidden off screen until a Dragon Burp wave end calls it in.
  GameObject& fireball = *BuildDragon(s, ai, &sound, options.flurry).fireball;

  // Projectile references by index.
  ai.aiObjects = {&re.spear->transform(), &le.spear->transform(), &lc.arrow->transform(), &rc.arrow->transform(),
                  &re.bomb->transform(),  &le.bomb->transform(),  &fireball.transform()};
  // The letters follow the side and the launcher: LB and RB are the chariots' arrows, slots 2 and
  // 3. The slot order above must stay in step with the indexes used in BuildEnemy and
  // BuildChariot, because names and rest positions are looked up by the same numbers.
  ai.renderer_RT = re.spear->GetComponent<engine::SpriteRenderer>();
  ai.renderer_LT = le.spear->GetComponent<engine::SpriteRenderer>();
  ai.renderer_LB = lc.arrow->GetComponent<engine::SpriteRenderer>();
  ai.renderer_RB = rc.arrow->GetComponent<engine::SpriteRenderer>();
  ai.renderer_BombR = re.bomb->GetComponent<engine::SpriteRenderer>();
  ai.renderer_BombL = le.bomb->GetComponent<engine::SpriteRenderer>();
  ai.renderer_FireBall = fireball.GetComponent<engine::SpriteRenderer>();
}

// The hero: its rig, shields and trigger areas, its animator and controls.
game::InputHandler& BuildHero(Scene& s, game::BattleContext& ctx, game::AIHandler& ai, game::SoundManager& sound,
                              const BattleWorldOptions& options) {
  // The anchor carries the position and the hero beneath it the scale. Effects hung on the anchor
  // are therefore measured in plain world units from his feet.
  GameObject& anchor = Obj(s, "HeroAnchor", nullptr, {0, layout::kHeroFeetY});
  GameObject& hero = Obj(s, "Hero", &anchor, {0, 0}, {layout::kHeroScale, layout::kHeroScale});
  hero.SetTag("Fighter");
  // In hero units the box spans x -1.86 to 1.86 and y about 1.8 to 6.2, which leaves the lower
  // legs out.
  auto& body = hero.AddComponent<engine::TriggerArea>(Vector2{3.72f, 4.41f}, Vector2{0, 4.0f});
  GameObject& rig = Obj(s, "Rig", &hero, {0, 0});
  GameObject& shieldTop = Obj(s, "ShieldTop", &rig, {0, 8.0f});
  Sprite(shieldTop, art::HeroTopShield(), 19);
  shieldTop.SetTag("Shield_Block");
  // Both the area and the object start off, so the overhead shield neither shows nor blocks at
  // first. When up, its underside at y 7.6 is well above the body's box, so something falling
  // meets the shield first.
  shieldTop.AddComponent<engine::TriggerArea>(Vector2{3.4f, 0.8f}).SetEnabled(false);
  shieldTop.SetActive(false);
  // The sorting orders layer the figure from back to front: right arm 11, legs 12, torso 13, head
  // 14, left arm 15, side shields 16.
  GameObject& armR = Obj(s, "ArmR", &rig, {1.15f, 4.8f});
  Sprite(armR, art::HeroArm(), 11);
  Sprite(Obj(s, "LegL", &rig, {-0.45f, 0}), art::HeroLeg(), 12);
  Sprite(Obj(s, "LegR", &rig, {0.45f, 0}), art::HeroLeg(), 12);
  Sprite(Obj(s, "Torso", &rig, {0, 0}), art::HeroTorso(), 13);
  Sprite(Obj(s, "Head", &rig, {0, 0}), art::HeroHead(), 14);
  GameObject& armL = Obj(s, "ArmL", &rig, {-1.15f, 4.8f});
  Sprite(armL, art::HeroArm(), 15);
  for (bool left : {true, false}) {
    GameObject& sh = Obj(s, left ? "ShieldL" : "ShieldR", &rig, left ? Vector2{-1.55f, 3.2f} : Vector2{1.55f, 3.2f});
    Sprite(sh, art::HeroShield(), 16);
    sh.SetTag("Shield_Block");
    // The side shields stay visible in his hands, and just their areas start disabled. Each
    // reaches out to x 2.1, past the body's 1.86, so a projectile from the side touches an enabled
    // shield before it touches him.
    sh.AddComponent<engine::TriggerArea>(Vector2{1.1f, 3.6f}).SetEnabled(false);
  }
  GameObject& soot = Obj(s, "Soot", &rig, {0, 0});
  Sprite(soot, art::Soot(), 18);
  soot.SetActive(false);
  auto& heroAnimator = hero.AddComponent<engine::Animator>(HeroController());
  auto& input = hero.AddComponent<game::InputHandler>(ctx, ai);
  input.sound = &sound;
  input.playerAnimator = &heroAnimator;
  // Both actions are borrowed from the caller through the options and must outlive this scene.
  input.move = options.move;
  input.jump = options.jump;
  // Added last because it takes the input handler as well as the director. The lines after it
  // close the loop, giving the director its pointers back to the hero.
  hero.AddComponent<game::RestartGame_n_PlayDeathAnim>(ai, input);
  ai.inputHandler = &input;
  ai.playerAnimator = &heroAnimator;
  ai.playerCollider = &body;
  return input;
}

// Revive shield bubble and revive sparkle, and the landing dust.
void BuildReviveEffects(Scene& s, game::AIHandler& ai, game::InputHandler& input) {
  GameObject& hero = input.gameObject();
  // Relies on BuildHero having parented the hero to his anchor; a hero without a parent would make
  // this a null dereference.
  GameObject& anchor = *hero.parent();
  GameObject& bubble = Obj(s, "ReviveShield", &hero, {0, 0});
  // Order 25 draws the bubble over the hero's parts, which end at 19, and under the projectiles at
  // 30.
  Sprite(bubble, art::ReviveBubble(), 25);
  bubble.SetActive(false);
  ai.reviveShield = &bubble;
  auto* revive = Fx(s, "ReviveParticle", &anchor, {0, 1.4f},
                    Burst(Color{1, 1, 0.6f, 1}, Color{0.5f, 1, 1, 0}, 60, 3, 0.14f, 1.0f));
  // The input handler is given the object and not the particle system. Fx left that object
  // inactive.
  input.particle = &revive->gameObject();
  {
    engine::ParticleSettings dust =
        Burst(Color{0.85f, 0.8f, 0.7f, 0.8f}, Color{0.8f, 0.75f, 0.7f, 0}, 14, 1.2f, 0.16f, 0.4f);
    dust.directionDegrees = 90;
    dust.spreadDegrees = 160;
    input.landingEffect = Fx(s, "LandingDust", &anchor, {0, 0.05f}, dust);
  }
}

// Scorch marks of the second and third castle, on the tower top.
void BuildScorchMarks(Scene& s, game::AIHandler& ai) {
  // Both marks are built whatever the castle. Entry 0 of blastImpact is not filled here, so code
  // that indexes it by castle has to allow for the first one having no mark.
  for (int c : {1, 2}) {
    GameObject& mark = Obj(s, c == 1 ? "BlastImpact_CannonKaboom" : "BlastImpact_DragonBurp", nullptr,
                           {0, layout::kHeroFeetY + 0.08f});
    GameObject& overlay = Obj(s, "Burn", &mark, {0, 0});
    auto& o = Sprite(overlay, art::ScorchOverlay(), 3);
    GameObject& cracks = Obj(s, "Impact", &mark, {0, 0});
    auto& k = Sprite(cracks, art::ScorchCracks(), 3);
    mark.SetActive(false);
    ai.blastImpact[static_cast<size_t>(c)] = {&mark, &o, &k};
  }
}

// Effects.
void BuildEffects(Scene& s, game::AIHandler& ai) {
  Color white{1, 1, 1, 1}, clear{1, 1, 1, 0};
  auto whoosh = Burst(white, clear, 26, 7, 0.16f, 0.45f);
  // Over a life of 0.45 s this gravity pulls a particle down by about 0.6 units. The four whooshes
  // are built from the same settings.
  whoosh.gravity = {0, -6};
  ai.whoosh_TR = Fx(s, "Whoosh_TR", nullptr, {7.7f, 2.2f}, whoosh);
  ai.whoosh_TL = Fx(s, "Whoosh_TL", nullptr, {-7.7f, 2.2f}, whoosh);
  ai.whoosh_DR = Fx(s, "Whoosh_DR", nullptr, {layout::kRightChariot.x, 0.1f}, whoosh);
  ai.whoosh_DL = Fx(s, "Whoosh_DL", nullptr, {-layout::kRightChariot.x, 0.1f}, whoosh);
  auto blast = Burst(Color{1, 0.85f, 0.3f, 1}, Color{0.4f, 0.1f, 0.05f, 0}, 70, 5, 0.3f, 0.7f);
  ai.blastEffect = Fx(s, "Blast", nullptr, {0, 0.5f}, blast);
  ai.towerBlastR = Fx(s, "TowerBlastR", nullptr, {7.7f, 2.4f}, blast);
  ai.towerBlastL = Fx(s, "TowerBlastL", nullptr, {-7.7f, 2.4f}, blast);
  ai.shieldHitEffect =
      Fx(s, "ShieldHit", nullptr, {0, 0}, Burst(Color{1, 1, 0.7f, 1}, Color{1, 0.6f, 0.1f, 0}, 22, 5, 0.12f, 0.3f));
  auto confetti = Burst(Color{1, 0.9f, 0.2f, 1}, Color{0.9f, 0.2f, 0.6f, 0}, 80, 6, 0.18f, 1.4f);
  // A piece leaving straight up at speed 6 climbs 3.6 units in 1.2 s, from y -3 to about 0.6, and
  // is just starting to fall when its 1.4 s are over.
  confetti.gravity = {0, -5};
  confetti.directionDegrees = 90;
  confetti.spreadDegrees = 70;
  ai.highScoreParticles = {Fx(s, "HighScoreFxL", nullptr, {-4, -3}, confetti),
                           Fx(s, "HighScoreFxR", nullptr, {4, -3}, confetti)};
}

// UI on the 1280 x 720 canvas.
void BuildHud(Scene& s, game::AIHandler& ai, const BattleWorldOptions& options, BattleWorld& world) {
  GameObject& canvasObj = Obj(s, "Canvas", nullptr, {0, 0});
  canvasObj.AddComponent<engine::Canvas>();
  Obj(s, "EventSystem", nullptr, {0, 0}).AddComponent<engine::EventSystem>();
  Color gold = Color::RGBA8(255, 214, 92);
  // As wide as three digits and a half: the bombs' arcs and the fireball
  // pass just beside it.
  world.scoreLabel = &Label(s, "ScoreLabel", &canvasObj, {0, 310}, {150, 70}, 64, Color::white());
  world.scoreLabel->SetText("0");
  ai.scoreLabel = world.scoreLabel;
  // What the player reads during a run sits in the band between the hero's
  // feet and his controls: no projectile flies there and it never covers him
  // (the canvas scales as a whole, so this holds at every window size). The
  // banner's two lines are as wide as the longest texts (16 and 40
  // characters), which leaves the band's ends to the mission celebrations.
  ai.waveTextHead = &Label(s, "WaveTextHead", &canvasObj, {0, layout::kReadBandTop - 50}, {700, 84}, 66, gold);
  // The two banner lines meet without a gap: the head line covers 8 to 92 units below the band's
  // top, this one 91 to 137.
  ai.waveTextSubHead =
      &Label(s, "WaveTextSubHead", &canvasObj, {0, layout::kReadBandTop - 114}, {700, 46}, 32, Color::white());
  ai.countdown_lable =
      &Label(s, "CountdownLabel", &canvasObj, {0, layout::kReadBandTop - 82}, {400, 150}, 120, Color::white());
  // The countdown covers 7 to 157 units below the band's top, the same space as the banner, so it
  // starts hidden.
  ai.countdown_lable->gameObject().SetActive(false);
  // Starts at scale 0 as well as inactive, so activating it is not enough to show it: its scale
  // must be raised too. That is why the director gets the transform besides the label.
  GameObject& hs = Obj(s, "HighScoreText", &canvasObj, {0, 240}, {0, 0});
  hs.AddComponent<engine::RectTransform>(Vector2{800, 70});
  auto& hsText = hs.AddComponent<engine::Text>();
  hsText.fontSize = 52;
  hsText.color = gold;
  hsText.fontStyle = engine::FontStyle::Bold;
  hsText.outlineColor = Color::RGBA8(120, 40, 20);
  hsText.outlineWidth = 3;
  hs.SetActive(false);
  ai.HighScoreText = &hs.transform();
  ai.highScoreLabel = &hsText;
  ai.Death_Label = &Label(s, "DeathLabel", &canvasObj, {0, layout::kReadBandTop - 60}, {900, 56}, 38, Color::white());

  // The layout for small screens (under 3.1 inches tall): taller keys for the
  // thumbs, apart from each other. A taller screen gets the director's layout
  // when the run starts (AIHandler::LayOutInGameButtons).
  Color btnTop = Color::RGBA8(74, 110, 160, 230), btnBottom = Color::RGBA8(36, 58, 96, 230);
  // The keys are laid out edge to edge with small gaps: this one spans x -460 to -230 and the jump
  // key -221.25 to 221.25, leaving 8.75 units between them. At y -295 and 110 tall they end 10
  // units above the canvas's lower edge at -360.
  ai.InGameButtons[game::kLeftButtonSlot] =
      &GameButton(s, "LeftButton", &canvasObj, {-345, -295}, {230, 110}, art::ButtonArrow(true),
                  "InputHandler.OnClickLeft", btnTop, btnBottom);
  ai.InGameButtons[game::kRightButtonSlot] =
      &GameButton(s, "RightButton", &canvasObj, {345, -295}, {230, 110}, art::ButtonArrow(false),
                  "InputHandler.OnClickRight", btnTop, btnBottom);
  ai.InGameButtons[game::kJumpButtonSlot] =
      &GameButton(s, "JumpButton", &canvasObj, {0, -295}, {442.5f, 110}, art::ButtonJump(), "InputHandler.OnClickJump",
                  Color::RGBA8(200, 120, 50, 230), Color::RGBA8(130, 70, 25, 230));
  ai.device = options.device;
  // Its right and top edges, at 625 and 345, keep 15 units from the canvas border. The press goes
  // to InGameMenuState, unlike the other three buttons, which call InputHandler.
  ai.InGameButtons[game::kPauseButtonSlot] =
      &GameButton(s, "PauseButton", &canvasObj, {585, 305}, {80, 80}, art::ButtonPause(),
                  "InGameMenuState.OnClickPause", btnTop, btnBottom);
  // Dragon and tutorial hooks: the dragon's health bar, the tutorials' hands
  // and hints (dragon_world.h, tutorial_world.h).
  BuildDragonHealthBar(s, ai, canvasObj);
  BuildTutorial(s, ai, options.flurry, canvasObj);
}

}  // namespace

BattleWorld BuildBattleWorld(Scene& s, game::BattleContext& ctx, const BattleWorldOptions& options) {
  // An out-of-range level falls back to the nearest castle: -1 builds castle 0 and 7 builds castle
  // 2. The steps below rely on this range, and the level itself is left unchanged.
  const int castle = std::clamp(ctx.global.levelId, 0, 2);
  const CastleLook look = LookFor(castle);
  BattleWorld world;
  world.fillColor = look.fill;
  BuildBackdrop(s, look, castle);
  game::SoundManager& sound = BuildSound(s, ctx, options);
  world.sound = &sound;
  game::AIHandler& ai = BuildDirector(s, ctx, options, sound);
  world.aiHandler = &ai;
  BuildHeroTower(s, look);
  BuildAttackers(s, ai, sound, look, castle, options);
  game::InputHandler& input = BuildHero(s, ctx, ai, sound, options);
  world.inputHandler = &input;
  BuildReviveEffects(s, ai, input);
  BuildScorchMarks(s, ai);
  BuildEffects(s, ai);
  BuildHud(s, ai, options, world);
  // The result holds pointers into the scene, so it goes stale once the scene is unloaded or
  // rebuilt.
  return world;
}

}  // namespace ir::content
