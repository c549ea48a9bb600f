#pragma once
// The short one-shot bursts of the battle (sparks, puffs, kill trails): a
// single emission of `count` particles flying out in every direction and
// fading from colour `a` to `b`. The shares set how slow the slowest particle
// starts and how small particles end, relative to `speed` and `size`.
#include "engine/particle_system.h"

namespace ir::content {

inline engine::ParticleSettings BurstSettings(engine::Color a, engine::Color b, int count, float speed, float size,
                                              float life, float minSpeedShare = 0.4f, float endSizeShare = 0.2f) {
  engine::ParticleSettings st;
  st.duration = 0.1f;
  st.rateOverTime = 0;
  st.burstCount = count;
  st.speedMin = speed * minSpeedShare;
  st.speedMax = speed;
  st.lifetimeMin = life * 0.5f;
  st.lifetimeMax = life;
  st.startColor = a;
  st.endColor = b;
  st.startSize = size;
  st.endSize = size * endSizeShare;
  st.spreadDegrees = 360;
  return st;
}

}  // namespace ir::content
