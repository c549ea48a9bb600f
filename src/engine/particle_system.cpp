/*
 * Emits, moves and retires particles. Play opens a cycle and fires its burst; Simulate then ages
 * and moves the live particles before it emits for the step, so new ones first move on the next
 * call. Bursts and the steady rate both go through Emit, which stops at maxParticles.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "platform/random_source.h"

namespace ir::engine {

void ParticleSystem::Awake() {
  if (settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // A hidden effect stops and forgets its particles, as a deactivated one would.
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Play() {
  emitting_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  if (settings.burstCount > 0) Emit(settings.burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  platform::RandomSource& rng = engine().random();
  Vector2 origin = settings.simulateInWorldSpace ? transform().position().xy() : Vector2{};
  float baseAngle = settings.directionDegrees + (settings.simulateInWorldSpace ? transform().rotation() : 0.0f);
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
    Particle p;
    float angle = baseAngle + rng.Range(-0.5f, 0.5f) * settings.spreadDegrees;
    float speed = rng.Range(settings.speedMin, settings.speedMax);
    p.velocity = Rotate({speed, 0}, angle);
    p.position = origin;
    if (settings.emitRadius > 0) {
      // The square root spreads the starts evenly over the disc's area instead of crowding its
      // centre: a draw of 0.25 lands at half the radius.
      float r = settings.emitRadius * std::sqrt(rng.Value01());
      p.position += Rotate({r, 0}, rng.Range(0.0f, 360.0f));
    }
    // The floor keeps the age / lifetime division in ColorOf and SizeOf away from zero.
    p.lifetime = std::max(0.001f, rng.Range(settings.lifetimeMin, settings.lifetimeMax));
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += settings.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  float emitTime = dt;
  cycleTime_ += dt;
  if (cycleTime_ >= settings.duration) {
    if (settings.loop) {
      // Each new cycle fires its burst again.
      while (cycleTime_ >= settings.duration && settings.duration > 0) {
        cycleTime_ -= settings.duration;
        if (settings.burstCount > 0) Emit(settings.burstCount);
      }
    } else {
      // Only the part of the step inside the cycle emits: with duration 1, cycleTime_ going from
      // 0.9 to 1.15 leaves 0.1 of a 0.25 step.
      emitTime = std::max(0.0f, dt - (cycleTime_ - settings.duration));
      emitting_ = false;
    }
  }
  // Fractions carry over between steps, so low rates still emit. At 10 per second and steps of
  // 0.016 the carry grows by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
  emitCarry_ += settings.rateOverTime * emitTime;
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  if (n > 0) Emit(n);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return Color::Lerp(settings.startColor, settings.endColor, Clamp01(p.age / p.lifetime));
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return Lerp(settings.startSize, settings.endSize, Clamp01(p.age / p.lifetime));
}

}  // namespace ir::engine
