#pragma once
// A simple particle emitter the frontend draws as coloured squares/discs.
// Deterministic: every random draw comes from the engine's RandomSource.
// Simulated in step 5 of Engine::Frame (after the animators), on game time.
// "Show/hide" is the object's active flag; Play/Stop control emission.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace ir::engine {

struct Particle {
  Vector2 position;  // world space (or local, see simulateInWorldSpace)
  Vector2 velocity;
  float age = 0;
  float lifetime = 1;
};

struct ParticleSettings {
  float duration = 1;  // seconds of emission per cycle
  bool loop = false;
  float rateOverTime = 10;  // particles per second while emitting
  int burstCount = 0;       // emitted at once when a cycle starts
  float lifetimeMin = 0.5f, lifetimeMax = 1;
  float speedMin = 1, speedMax = 2;
  float directionDegrees = 90;  // emission direction in the object's space (90 = up)
  float spreadDegrees = 360;    // full cone width around the direction
  float emitRadius = 0;         // random start offset within this radius
  Vector2 gravity{0, 0};        // units / s^2, world space
  Color startColor = Color::white(), endColor{1, 1, 1, 0};
  float startSize = 0.2f, endSize = 0.05f;
  int maxParticles = 200;
  bool simulateInWorldSpace = true;
  bool playOnAwake = false;
};

class ParticleSystem : public Behaviour {
public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings s) : settings(s) {}

  ParticleSettings settings;

  // Starts a cycle (burst now, then the rate); restarts a stopped one.
  void Play();
  // Stops emitting; live particles finish unless clear.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  void Emit(int count);

  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and size of a particle at its age (for drawing).
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // --- Engine side -------------------------------------------------------------
  void Simulate(float dt);

protected:
  void Awake() override;
  void OnDisable() override;

private:
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
};

}  // namespace ir::engine
