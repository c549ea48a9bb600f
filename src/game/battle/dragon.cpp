/*
 * Runs the dragon's visits to the battle: entry from a random side, hovering, fireballs, the hits
 * it takes, and its departure or return. Most of the state lives in the director and is shared
 * with it: spawnDragon says a dragon belongs to the battle, moveDragon that it is flying towards
 * target, isDragonGoing that it is leaving. MoveDragon() only moves the body; the change from one
 * phase to the next comes from the methods registered by name in the constructor, which set those
 * flags.
 */
#include "game/battle/dragon.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "engine/trigger_area.h"
#include "game/analytics/flurry_class.h"
#include "game/battle/ai_handler.h"
#include "game/battle/sound_manager.h"
#include "game/battle/tutorial_controller.h"
#include "platform/trace.h"

namespace ir::game {

namespace {
void ShowDragonFx(engine::ParticleSystem* p, bool on) {
  if (!p) return;
  p->gameObject().SetActive(on);
  if (on)
    p->Play();
  else
    p->Stop();
}
}  // namespace

Dragon::Dragon(AIHandler& director, SoundManager* soundManager, FlurryClass* flurryClass)
    : aiHandler(director), sound(soundManager), flurry(flurryClass) {
  // Registered here rather than in Awake: the dragon's object starts hidden,
  // and its events must be known from the first spawn on.
  RegisterMethod("PlayHoveringAnim", [this] { PlayHoveringAnim(); });
  RegisterMethod("Stay", [this] { Stay(); });
  RegisterMethod("DamageAnimEnd", [this] { DamageAnimEnd(); });
  RegisterMethod("DragonFlapSound", [this] { DragonFlapSound(); });
  // Two event names lead to the same method, so either one starts the exit.
  RegisterMethod("PlayDragonExitAnim", [this] { DragonDefeat(); });
  RegisterMethod("DD", [this] { DragonDefeat(); });
  RegisterMethod("DragonGoing", [this] { DragonGoing(); });
  RegisterMethod("DragonGoingWithHealth", [this] { DragonGoingWithHealth(); });
}

void Dragon::Trace(std::string_view type, const nlohmann::json& fields) const {
  if (aiHandler.ctx.trace.Enabled()) aiHandler.ctx.trace.Event(type, fields);
}

// Turns the direction from one vector to the other at an even angle while the length changes
// linearly. Halfway from (10, 0, 0) to (0, 20, 0) the direction is at 45 degrees and the length is
// 15, giving about (10.6, 10.6, 0).
engine::Vector3 Dragon::Slerp(engine::Vector3 from, engine::Vector3 to, float t) {
  t = engine::Clamp01(t);
  auto len = [](engine::Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
  float la = len(from), lb = len(to);
  auto lerp = [&] { return from + (to - from) * t; };
  // A vector of almost no length has no direction to turn, and normalising it would divide by
  // zero.
  if (la < 1e-6f || lb < 1e-6f) return lerp();
  engine::Vector3 ua = from * (1 / la), ub = to * (1 / lb);
  // Rounding can push the dot product just past 1, where acos returns NaN.
  float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0f, 1.0f);
  float angle = std::acos(dot);
  if (angle < 1e-5f) return lerp();
  engine::Vector3 dir;
  float s = std::sin(angle);
  if (s < 1e-5f) {
    // Opposite directions: turn through the perpendicular in the screen plane.
    engine::Vector3 perp{-ua.y, ua.x, 0};
    // A vector along z has no perpendicular in the screen plane, so the x axis is taken.
    if (len(perp) < 1e-6f) perp = {1, 0, 0};
    float a = angle * t;
    dir = ua * std::cos(a) + perp * std::sin(a);
  } else {
    dir = ua * (std::sin((1 - t) * angle) / s) + ub * (std::sin(t * angle) / s);
  }
  return dir * (la + (lb - la) * t);
}

bool Dragon::IsHovering() const { return aiHandler.spawnDragon && !aiHandler.moveDragon; }

void Dragon::SetFacing(float horizontalScale) {
  if (aiHandler.dragon) aiHandler.dragon->transform().SetLocalScale({horizontalScale, aiHandler.dragonScale});
}

// ---------------------------------------------------------------------------
// Spawn

void Dragon::CheckDragonForSpawn() {
  AIHandler& ai = aiHandler;
  const AIHandlerTables& t = ai.ctx.tables.AIHandler;
  // With an interval of 5 a dragon may come when the counter is 0, 5, 10 and so on. An interval of
  // zero or less turns dragons off and also keeps the modulo from dividing by zero.
  if (t.dragonSpawnInterval <= 0 || ai.inGameWaveCounter % t.dragonSpawnInterval != 0) return;
  if (ai.ctx.global.maxEnemy != 6 || ai.spawnDragon) return;
  ai.spawnDragon = true;
  ai.moveDragon = true;
  if (ai.tutorial && ai.ctx.global.isTutorialForDragon()) ai.tutorial->BlockInputForDragon();
  if (sound) sound->PlaySoundState(SoundState::DRAGON_ROAR);
  bool right = ai.ctx.random.Range(0, 2) == 0;
  EnterFromSide(right);
  ai.dragonSpawnCounter += 1;
  // The counter has already been raised, so the first dragon gets one increment too. With a base
  // of 3, an increment of 2 and a cap of 8, successive dragons have 5, 7, 8 and 8 hits.
  ai.dragonHealth = std::min(t.dragonBaseHP + ai.dragonSpawnCounter * t.dragonHealthIncrementHP, t.maxDragonHP);
  // A sheet with no hits at all still gives a dragon that one blow slays.
  ai.dragonHealth = std::max(ai.dragonHealth, 1);
  // The share of the bar one hit removes, 0.2 for a dragon of 5 hits. It needs the final health,
  // which the line above keeps from being zero.
  healthDecreaseAmount = 1.0f / static_cast<float>(ai.dragonHealth);
  ai.ctx.statics.dragonMaxHealth = std::to_string(ai.dragonHealth);
  if (ai.dragonHealthBarParent) ai.dragonHealthBarParent->SetActive(true);
  Trace("dragon_spawn", {{"side", right ? "right" : "left"},
                         {"health", ai.dragonHealth},
                         {"count", ai.dragonSpawnCounter},
                         {"wave", ai.waveNumber}});
}

// Shared by the first spawn and the return after a revive. It resets the bar to full, so a caller
// that wants to keep the old length must save it beforehand.
void Dragon::EnterFromSide(bool right) {
  AIHandler& ai = aiHandler;
  if (ai.dragon) {
    engine::Vector3 p = ai.dragon->transform().localPosition();
    ai.dragon->transform().SetLocalPosition(engine::Vector3{right ? kOffScreenX : -kOffScreenX, p.y, p.z});
  }
  // The sign of this scale also records the side: LaunchFireBall() reads a positive value as a
  // dragon on the left.
  SetFacing(right ? -ai.dragonScale : ai.dragonScale);
  target = right ? dragonTargetPosR : dragonTargetPosL;
  if (fireBallLauncher) {
    const LauncherPose& pose = right ? launcherRight : launcherLeft;
    fireBallLauncher->SetLocalPosition(pose.position);
    fireBallLauncher->SetLocalRotation(pose.rotation);
  }
  ai.spawnRight = right;
  ai.spawnLeft = !right;
  if (ai.dragon) ai.dragon->SetActive(true);
  if (ai.dragonCollider) ai.dragonCollider->SetEnabled(false);
  if (ai.dragonHealthBar) ai.dragonHealthBar->SetLocalScale({1, 1});
  if (ai.dragonAnimator) {
    // Stay() leaves the animator disabled when a dragon departs, so it is switched on again before
    // the rebind and the trigger.
    ai.dragonAnimator->SetEnabled(true);
    ai.dragonAnimator->Rebind();
    ai.dragonAnimator->SetTrigger("AnyStateToEntry");
  }
}

// ---------------------------------------------------------------------------
// Flight

void Dragon::MoveDragon() {
  // Runs ahead of the early return, so the fire is also put out while the dragon hovers or is
  // absent.
  SyncFireBallEffect();
  AIHandler& ai = aiHandler;
  if (!ai.moveDragon || !ai.dragon || !target) return;
  engine::Transform& t = ai.dragon->transform();
  float dt = engine().time().deltaTime();
  engine::Vector3 goal = target->position();
  // Each frame covers a share of what is left, 4 percent at a speed of 2 and a step of 0.02, so
  // the dragon slows as it nears the goal.
  engine::Vector3 p = Slerp(t.localPosition(), goal, dt * ai.dragonMoveSpeed);
  // Overrides the height from Slerp() to keep the flight level. The goal's own height is taken
  // only within 0.1 of it horizontally. moveDragon stays set after that snap; StayOnTarget() or
  // Stay() clears it.
  p.y = kFlightHeight;
  if (std::fabs(p.x - goal.x) < 0.1f) p = engine::Vector3{goal.x, goal.y, p.z};
  t.SetLocalPosition(p);
}

// The fire around the fireball burns only while a fireball is out.
void Dragon::SyncFireBallEffect() {
  if (!fireBallParticle) return;
  bool out = aiHandler.isAIWorking && aiHandler.currentAINumber == kFireBall;
  if (!out && fireBallParticle->gameObject().activeSelf()) {
    fireBallParticle->Stop(true);
    fireBallParticle->gameObject().SetActive(false);
  }
}

void Dragon::PlayHoveringAnim() {
  aiHandler.isDragonGoing = false;
  // StayOnTarget() uses this flag up, so the "Hovering" trigger and the arrival event go out once
  // for each call here.
  aiHandler.playHovringAnim = true;
  StayOnTarget();
}

void Dragon::StayOnTarget() {
  AIHandler& ai = aiHandler;
  if (ai.dragon && target) {
    engine::Vector3 goal = target->position();
    engine::Vector3 p = ai.dragon->transform().localPosition();
    ai.dragon->transform().SetLocalPosition(engine::Vector3{goal.x, goal.y, p.z});
  }
  ai.moveDragon = false;
  ai.spawnLeft = ai.spawnRight = false;
  if (ai.playHovringAnim) {
    ai.playHovringAnim = false;
    if (ai.dragonAnimator) ai.dragonAnimator->SetTrigger("Hovering");
    Trace("dragon_arrive", {{"health", ai.dragonHealth}});
  }
}

// ---------------------------------------------------------------------------
// Fireballs

void Dragon::LaunchFireBall() {
  AIHandler& ai = aiHandler;
  ai.play_Anim_FireBall = false;
  // A fireball needs a pending throw and a dragon that is present and not in flight. The animation
  // request above is dropped even when the launch is refused.
  if (!ai.Throw_FireBall || ai.moveDragon || !ai.spawnDragon) return;
  bool fromLeft = ai.dragon && ai.dragon->transform().localScale().x > 0;
  ShowDragonFx(fromLeft ? dashPuffLeftSpawn : dashPuffRightSpawn, true);
  ShowDragonFx(fromLeft ? dashPuffRightSpawn : dashPuffLeftSpawn, false);
  if (sound) sound->PlaySoundState(SoundState::DRAGON_SPIT);
  ai.isAIWorking = true;
  // The wind-up is over once the fireball is out: contacts count from now on
  // and the launch step does not release it again.
  ai.isPlayChariotAnimation = false;
  engine::Transform* ball = ai.aiObjects[kFireBallSlot];
  if (ball) {
    if (auto* area = ball->gameObject().GetComponent<engine::TriggerArea>()) area->SetEnabled(true);
  }
  if (ai.renderer_FireBall) ai.renderer_FireBall->SetEnabled(true);
  ShowDragonFx(fireBallParticle, true);
  ai.ctx.statics.tutorialStartTime = static_cast<float>(engine().time().time());
  ai.Invoke("TutorialFreezeCheck", 0.15f);
  Trace("release", {{"kind", static_cast<int>(kFireBall)}});
}

// Settles one fireball that came back to the dragon. The throw is ended first, then health and bar
// drop by one hit, then the score depends on whether the dragon survived. The wave count and the
// checks at the end run for both outcomes.
void Dragon::DragonHit() {
  AIHandler& ai = aiHandler;
  Global& g = ai.ctx.global;
  ai.isAIWorking = false;
  ai.Throw_FireBall = false;
  ai.aiDirection = {-1, 0};
  if (ai.dragonCollider) ai.dragonCollider->SetEnabled(false);
  ai.ResetArrows("FireBall");
  ai.dragonHealth -= 1;
  if (dragonHit) {
    dragonHit->gameObject().SetActive(true);
    dragonHit->Play();
  }
  ai.dragonDamaging = true;
  if (ai.dragonHealthBar) {
    engine::Vector2 s = ai.dragonHealthBar->localScale();
    // The max absorbs rounding in the repeated subtraction, so the bar cannot turn negative and
    // flip over.
    ai.dragonHealthBar->SetLocalScale({std::max(0.0f, s.x - healthDecreaseAmount), s.y});
  }
  bool slain = ai.dragonHealth <= 0;
  Trace("contact", {{"projectile", "FireBall"}, {"tag", "Dragon"}, {"outcome", slain ? "slain" : "hit"}});
  if (!slain) {
    if (sound) sound->PlaySoundState(SoundState::DRAGON_MOAN);
    if (ai.dragonAnimator) ai.dragonAnimator->SetTrigger("Damage");
    ai.Total_Enemies_Killed += 1;
    g.set_totalScoreCounter(g.totalScoreCounter() + 1);
  } else {
    ai.dragonHealth = 0;
    if (ai.dragonHealthBarParent) ai.dragonHealthBarParent->SetActive(false);
    if (ai.dragonAnimator) ai.dragonAnimator->SetTrigger("Defeated");
    if (sound) sound->PlaySoundState(SoundState::DRAGON_ROAR);
    g.dragonKilledCounter += 1;
    int score = ai.ctx.tables.AIHandler.dragonScore;
    // The killing blow earns dragonScore in place of the single point, not on top of it: with a
    // dragonScore of 10, a dragon of 5 hits brings 4 + 10 = 14.
    ai.Total_Enemies_Killed += score;
    g.set_totalScoreCounter(g.totalScoreCounter() + score);
    ai.Achievements_DRAGONKILLED();
    ai.ctx.seams.CheckMission(kFireBall);
    if (flurry) flurry->SendFlurryData(FlurryRecord::GAMEPLAY_PROGRESS_DRAGON_KILLED);
  }
  Trace(slain ? "dragon_slain" : "dragon_hit",
        {{"health", ai.dragonHealth}, {"score", ai.Total_Enemies_Killed}, {"killed", g.dragonKilledCounter}});
  // Copied after both branches have raised the total and before the wave and achievement checks
  // are called.
  g.currentScore = ai.Total_Enemies_Killed;
  // Each hit counts as one enemy of the wave, whatever it scored.
  ai.Enemies_Killed_in_curr_wave += 1;
  ai.Check_For_Next_Wave();
  ai.Achievements_SCORE();
  g.set_jumpOverCounter(g.jumpOverCounter() + 1);
  ai.Achievements_JUMPOVER();
}

void Dragon::DamageAnimEnd() { aiHandler.dragonDamaging = false; }

void Dragon::DragonFlapSound() {
  if (sound) sound->PlaySoundState(SoundState::DRAGON_WINGS_FLAP);
}

// ---------------------------------------------------------------------------
// Departure and return

void Dragon::AimAcross() {
  AIHandler& ai = aiHandler;
  // The current target tells which side the dragon is on, and it leaves across the screen by the
  // other. Call this once per departure: after a first call from the right, target is no longer
  // dragonTargetPosR, so a second call would turn the dragon round.
  if (target != dragonTargetPosR) {
    target = dragonSpawnPosR;
    SetFacing(ai.dragonScale);
  } else {
    target = dragonSpawnPosL;
    SetFacing(-ai.dragonScale);
  }
}

void Dragon::DragonDefeat() {
  AimAcross();
  // This only aims and asks for the exit clip. The body stays put until DragonGoing() sets
  // moveDragon.
  if (aiHandler.dragonAnimator) aiHandler.dragonAnimator->SetTrigger("DragonExit");
}

void Dragon::DragonGoing() {
  aiHandler.Throw_FireBall = false;
  // Takes the dragon out of the battle, which lets CheckDragonForSpawn() bring a new one and makes
  // ReturnAfterRevive() ignore this one.
  aiHandler.spawnDragon = false;
  aiHandler.isDragonGoing = true;
  aiHandler.moveDragon = true;
}

// Starts the flight but leaves spawnDragon alone, so the dragon still belongs to the battle and
// can return with its remaining health.
void Dragon::DragonGoingWithHealth() { aiHandler.moveDragon = true; }

void Dragon::Stay() {
  AIHandler& ai = aiHandler;
  // Ends a flight of either kind. A departing dragon is hidden and its flags are cleared; for any
  // other, only the movement stops.
  if (ai.isDragonGoing) {
    if (ai.dragon) ai.dragon->SetActive(false);
    ShowDragonFx(dashPuffLeftSpawn, false);
    ShowDragonFx(dashPuffRightSpawn, false);
    if (ai.dragonAnimator) {
      ai.dragonAnimator->SetTrigger("Entry");
      // Disabled last, after the trigger has been sent; EnterFromSide() enables it again.
      ai.dragonAnimator->SetEnabled(false);
    }
    ai.dragonDamaging = false;
    ai.isDragonGoing = false;
    Trace("dragon_gone", {{"health", ai.dragonHealth}, {"present", ai.spawnDragon}});
  }
  ai.moveDragon = false;
  ai.spawnLeft = ai.spawnRight = false;
}

void Dragon::SendAwayAfterHeroDeath() {
  // The director marks the dragon leaving, hides its health bar and sends
  // "DragonGoing"; here it is only pointed at the far side.
  if (!aiHandler.spawnDragon || aiHandler.isDragonGoing) return;
  AimAcross();
}

void Dragon::ReturnAfterRevive() {
  AIHandler& ai = aiHandler;
  // Only a dragon that the death sent away is still in the battle; a slain
  // one has gone for good.
  if (!ai.spawnDragon || ai.dragonHealth <= 0 || !ai.dragon) return;
  ai.isDragonGoing = false;
  ai.dragonDamaging = false;
  ai.moveDragon = true;
  // The side is drawn afresh, so the dragon may come back from the opposite one. Its health and
  // the spawn counter are not touched.
  bool right = ai.ctx.random.Range(0, 2) == 0;
  // The bar keeps the hits the dragon had left.
  engine::Vector2 bar = ai.dragonHealthBar ? ai.dragonHealthBar->localScale() : engine::Vector2{1, 1};
  EnterFromSide(right);
  // Puts back the length that EnterFromSide() has just reset: a dragon with 3 of 5 hits left shows
  // 0.6 again.
  if (ai.dragonHealthBar) ai.dragonHealthBar->SetLocalScale(bar);
  if (ai.dragonHealthBarParent) ai.dragonHealthBarParent->SetActive(true);
  Trace("dragon_return", {{"side", right ? "right" : "left"}, {"health", ai.dragonHealth}});
}

}  // namespace ir::game
