#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/transform.h"
#include "platform/trace.h"

namespace ir::game {

class AIHandler;
class FlurryClass;
class SoundManager;

// The dragon of Dragon Burp: it joins the battle every few waves, flies in
// from one side, hovers beside the tower and spits fireballs, is wounded by
// the fireballs the hero's overhead shield turns back, and flies away when it
// is slain or when the hero dies (a revive brings it back with the hits it
// had left). The encounter's state lives in the wave director's dragon
// fields, which the attack choice reads; this controller moves the dragon,
// answers its animation events (it sits on the dragon's object, beside the
// ThrowSpear receiver that raises the fireball's throw frame) and is called
// by the director at the spawn check, the fireball's release, a hit, the
// hero's death and a revive.
class Dragon : public engine::Behaviour {
public:
  Dragon(AIHandler& director, SoundManager* sound, FlurryClass* flurry);

  AIHandler& aiHandler;
  SoundManager* sound;
  FlurryClass* flurry;

  // ---- Scene references (set by the scene builder) ----
  engine::Transform *dragonTargetPosL = nullptr, *dragonTargetPosR = nullptr;
  engine::Transform *dragonSpawnPosL = nullptr, *dragonSpawnPosR = nullptr;
  engine::ParticleSystem* dragonHit = nullptr;
  engine::ParticleSystem *dashPuffLeftSpawn = nullptr, *dashPuffRightSpawn = nullptr;
  engine::ParticleSystem* fireBallParticle = nullptr;
  // The fireball's launcher (its parent): put at the hovering dragon's side
  // so that the fireball rests in the dragon's mouth and falls onto the hero.
  struct LauncherPose {
    engine::Vector2 position;
    float rotation = 0;
  };
  engine::Transform* fireBallLauncher = nullptr;
  LauncherPose launcherLeft, launcherRight;

  // Where the dragon flies; one of the four points above.
  engine::Transform* target = nullptr;
  // The share of the health bar one hit removes (1 / the dragon's hits).
  float healthDecreaseAmount = 0;
  // Height of the flight.
  static constexpr float kFlightHeight = 4.5f;
  // Where the dragon waits off screen, on either side.
  static constexpr float kOffScreenX = 13.0f;

  // ---- Called by the wave director ----
  // At every wave end, after the wave counter was raised.
  void CheckDragonForSpawn();
  // Every frame, before the pause test.
  void MoveDragon();
  // The launch step of a fireball (attack kind 5).
  void LaunchFireBall();
  // A returned fireball reached the dragon's trigger area.
  void DragonHit();
  // The hero died: a dragon in the battle flies to the other side.
  void SendAwayAfterHeroDeath();
  // The hero was revived: a dragon sent away by the death comes back.
  void ReturnAfterRevive();
  // A dragon is in this run's battle and has arrived (fireballs may come).
  bool IsHovering() const;

  // ---- Animation events ----
  void PlayHoveringAnim();
  void StayOnTarget();
  void Stay();
  void DamageAnimEnd();
  void DragonFlapSound();
  void DragonDefeat();
  void DragonGoing();
  void DragonGoingWithHealth();

  // Unity-style spherical interpolation of two positions taken as vectors
  // from the origin: the direction turns by t of the angle between them, the
  // length goes linearly; t is clamped to 0..1.
  static engine::Vector3 Slerp(engine::Vector3 from, engine::Vector3 to, float t);

private:
  // Puts the dragon at the off-screen point of a side, facing the tower, and
  // aims it at that side's hover point.
  void EnterFromSide(bool right);
  // Aims the dragon at the off-screen point across from its hover point.
  void AimAcross();
  void SetFacing(float horizontalScale);
  void SyncFireBallEffect();
  void Trace(std::string_view type, const nlohmann::json& fields) const;
};

}  // namespace ir::game
