// Battle effects: the hero's jump and shield, spears and crossbows, the dragon's spit and wings,
// the cannoneers' bombs and the fire.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/audio/clip_recipes.h"
#include "content/audio/instruments.h"

namespace ir::content::synth {

namespace {

// Air rushing past: band-passed noise whose centre rises to `peakHz` at `peakAt` (fraction of the
// length) and falls again, loudest at the peak — the sound of something flying by.
Buffer Whoosh(NoiseSource& noise, double seconds, float lowHz, float peakHz, float peakAt, float q) {
  Buffer out(Samples(seconds));
  SvFilter band(lowHz, q);
  const float n = static_cast<float>(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float u = static_cast<float>(i) / n;
    const float shape = u < peakAt ? u / peakAt : (1.0f - u) / (1.0f - peakAt);
    if (i % 32 == 0) {
      band.Set(Lerp(lowHz, peakHz, shape * shape), q);
    }
    out[i] = band.Band(noise.Bipolar()) * shape * shape;
  }
  return out;
}

// An explosion: a noise burst whose low-pass closes from `brightHz` down to a rumble, a falling
// sub thump, and debris crackling for a while after.
Buffer Blast(NoiseSource& noise, double seconds, float brightHz, float closeTau, float thumpHz, int debris) {
  Buffer out(Samples(seconds), 0.0f);
  SvFilter body(brightHz, 0.7f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    if (i % 32 == 0) {
      body.Set(180.0f + brightHz * Decay(t, closeTau), 0.7f);
    }
    const float env = std::min(1.0f, t / 0.003f) * (0.7f * Decay(t, 0.25f) + 0.3f * Decay(t, 0.8f));
    phase += thumpHz * (0.5f + 0.5f * Decay(t, 0.08f)) * kDt;
    const float thump = FastSin(phase) * Decay(t, 0.28f);
    out[i] = 1.1f * body.Low(noise.Bipolar()) * env + 0.9f * thump;
  }
  for (int k = 0; k < debris; ++k) {
    const double at = 0.08 + 0.7 * static_cast<double>(noise.Unit() * noise.Unit());
    Buffer bit(Samples(0.012));
    SvFilter ring(noise.Range(1500.0f, 4500.0f), 4.0f);
    for (std::size_t i = 0; i < bit.size(); ++i) {
      bit[i] = ring.Band(noise.Bipolar()) * Decay(static_cast<float>(i) * kDt, 0.003f);
    }
    MixInto(out, bit, Samples(at), noise.Range(0.15f, 0.45f) * static_cast<float>(1.0 - at));
  }
  Saturate(out, 1.8f);
  return out;
}

}  // namespace

SynthClip Jump() {
  NoiseSource noise(0x1A3Bu);
  Buffer out(Samples(0.28));
  Oscillator tone(Wave::Triangle);
  Oscillator edge(Wave::Square, 0.0f, 0.4f);
  OnePoleLowPass soft(2500.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    const float f = 210.0f * std::exp2(std::min(t / 0.16f, 1.0f) * 1.8f);
    const float env = std::min(1.0f, t / 0.006f) * Decay(t, 0.09f);
    out[i] = (0.8f * tone.Next(f) + 0.25f * soft.Process(edge.Next(f))) * env;
  }
  MixInto(out, Whoosh(noise, 0.22, 700.0f, 2600.0f, 0.3f, 1.5f), 0, 0.35f);
  return OneShot("jump", std::move(out), 0.001, 0.02);
}

SynthClip ShieldRaise() {
  NoiseSource noise(0x5B1Du);
  // A metal swish upwards, then a small clack as the shield locks in place.
  Buffer out = Whoosh(noise, 0.3, 1200.0f, 5200.0f, 0.65f, 3.0f);
  Buffer lock(Samples(0.14));
  constexpr std::array<float, 3> kRatios{1.0f, 2.41f, 3.93f};
  std::array<Oscillator, 3> partials{Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine)};
  for (std::size_t i = 0; i < lock.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    float s = 0.0f;
    for (std::size_t k = 0; k < 3; ++k) {
      s += partials[k].Next(1750.0f * kRatios[k]) / static_cast<float>(k + 1);
    }
    lock[i] = (0.5f * s + 0.5f * noise.Bipolar() * Decay(t, 0.002f)) * Decay(t, 0.035f);
  }
  MixInto(out, lock, Samples(0.2), 0.5f);
  return OneShot("shield_raise", std::move(out), 0.001, 0.02);
}

SynthClip ShieldBlock() {
  NoiseSource noise(0xC1A6u);
  // A struck metal plate: inharmonic partials each dying at its own rate, and the hit's crack.
  struct Partial {
    float ratio;
    float level;
    float tau;
  };
  constexpr std::array<Partial, 8> kPlate{{{1.0f, 1.0f, 0.45f},
                                           {1.59f, 0.55f, 0.32f},
                                           {2.32f, 0.7f, 0.3f},
                                           {2.76f, 0.8f, 0.28f},
                                           {4.12f, 0.45f, 0.2f},
                                           {5.40f, 0.5f, 0.16f},
                                           {6.79f, 0.3f, 0.11f},
                                           {8.93f, 0.25f, 0.08f}}};
  const float base = 415.0f;
  Buffer out(Samples(1.1));
  std::array<Oscillator, kPlate.size()> osc{Oscillator(Wave::Sine, 0.0f),  Oscillator(Wave::Sine, 0.13f),
                                            Oscillator(Wave::Sine, 0.27f), Oscillator(Wave::Sine, 0.41f),
                                            Oscillator(Wave::Sine, 0.55f), Oscillator(Wave::Sine, 0.69f),
                                            Oscillator(Wave::Sine, 0.83f), Oscillator(Wave::Sine, 0.97f)};
  OnePoleHighPass crack(2000.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    float s = 0.0f;
    for (std::size_t k = 0; k < kPlate.size(); ++k) {
      // The plate's beating: each partial wobbles a hair in pitch.
      const float wobble = 1.0f + 0.0015f * FastSin((3.0f + static_cast<float>(k)) * t);
      s += osc[k].Next(base * kPlate[k].ratio * wobble) * kPlate[k].level * Decay(t, kPlate[k].tau);
    }
    out[i] = 0.35f * s + 1.2f * crack.Process(noise.Bipolar()) * Decay(t, 0.006f);
  }
  return OneShot("shield_block", std::move(out), 0.0005, 0.05);
}

SynthClip SpearThrow() {
  NoiseSource noise(0x5EA4u);
  Buffer out = Whoosh(noise, 0.45, 450.0f, 2300.0f, 0.38f, 2.5f);
  // The shaft's low swoop rides under the air.
  Oscillator swoop(Wave::Sine);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(out.size());
    const float shape = u < 0.38f ? u / 0.38f : (1.0f - u) / 0.62f;
    out[i] += 0.15f * swoop.Next(Lerp(160.0f, 260.0f, shape)) * shape * shape;
  }
  return OneShot("spear_throw", std::move(out), 0.002, 0.02);
}

SynthClip ChariotVolley() {
  NoiseSource noise(0xC4A7u);
  Buffer out(Samples(0.7), 0.0f);
  for (double start : {0.0, 0.13}) {
    // The crossbow's string twang and the thunk of the stock.
    Buffer twang = Pluck(start > 0.0 ? 104.0f : 96.0f, 0.35f, 1.0f, 0.85f, noise);
    Buffer thunk(Samples(0.08));
    float phase = 0.0f;
    for (std::size_t i = 0; i < thunk.size(); ++i) {
      const float t = static_cast<float>(i) * kDt;
      phase += (60.0f + 120.0f * Decay(t, 0.012f)) * kDt;
      thunk[i] = FastSin(phase) * Decay(t, 0.025f);
    }
    MixInto(out, twang, Samples(start), 0.7f);
    MixInto(out, thunk, Samples(start), 0.6f);
    MixInto(out, Whoosh(noise, 0.36, 600.0f, 2800.0f, 0.35f, 2.2f), Samples(start + 0.03), 0.8f);
  }
  return OneShot("chariot_volley", std::move(out), 0.001, 0.02);
}

SynthClip DragonSpit() {
  NoiseSource noise(0x5B17u);
  Buffer out(Samples(0.65), 0.0f);
  // "Ptoo": a wet pop from the throat.
  Buffer pop(Samples(0.09));
  float phase = 0.0f;
  SvFilter wet(700.0f, 3.0f);
  for (std::size_t i = 0; i < pop.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    phase += (70.0f + 230.0f * Decay(t, 0.02f)) * kDt;
    pop[i] = FastSin(phase) * Decay(t, 0.03f) + 0.4f * wet.Band(noise.Bipolar()) * Decay(t, 0.015f);
  }
  MixInto(out, pop, 0, 1.0f);
  // Then the fireball's rush of flame.
  SvFilter flame(900.0f, 0.8f);
  OnePoleLowPass roar(500.0f);
  for (std::size_t i = Samples(0.03); i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt - 0.03f;
    if (i % 32 == 0) {
      flame.Set(600.0f + 1800.0f * Decay(t, 0.15f), 0.8f);
    }
    const float env = std::min(1.0f, t / 0.04f) * Decay(t, 0.18f);
    const float n = noise.Bipolar();
    const float crackle = noise.Unit() > 0.995f ? noise.Bipolar() * 2.0f : 0.0f;
    out[i] += (0.9f * flame.Band(n) + 0.6f * roar.Process(n) + 0.3f * crackle) * env;
  }
  return OneShot("dragon_spit", std::move(out), 0.001, 0.03);
}

SynthClip WingFlap() {
  NoiseSource noise(0xF1A9u);
  Buffer out(Samples(0.42), 0.0f);
  // The downstroke's heavy whump of air and a lighter upstroke after it.
  for (auto [start, gain] : {std::pair{0.0, 1.0f}, std::pair{0.21, 0.35f}}) {
    Buffer flap(Samples(0.2));
    OnePoleLowPass air(380.0f);
    OnePoleLowPass air2(600.0f);
    Oscillator sub(Wave::Sine);
    for (std::size_t i = 0; i < flap.size(); ++i) {
      const float t = static_cast<float>(i) * kDt;
      const float env = std::min(1.0f, t / 0.03f) * Decay(t, 0.05f);
      flap[i] = (2.5f * air2.Process(air.Process(noise.Bipolar())) + 0.4f * sub.Next(52.0f)) * env;
    }
    MixInto(out, flap, Samples(start), gain);
  }
  return OneShot("wing_flap", std::move(out), 0.002, 0.02);
}

SynthClip BombFall() {
  NoiseSource noise(0xB0F1u);
  const float length = 1.3f;
  Buffer out(Samples(length));
  Oscillator whistle(Wave::Sine);
  Oscillator overtone(Wave::Sine);
  SvFilter air(1500.0f, 4.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    const float u = t / length;
    // A descending whistle, from about 2.2 kHz down to 650 Hz, with a slight flutter.
    const float f = 2200.0f * std::pow(650.0f / 2200.0f, u) * (1.0f + 0.006f * FastSin(7.0f * t));
    if (i % 32 == 0) {
      air.Set(f, 4.0f);
    }
    const float env = std::min(1.0f, t / 0.15f) * (0.6f + 0.4f * u) * std::clamp((length - t) / 0.1f, 0.0f, 1.0f);
    out[i] = (whistle.Next(f) + 0.1f * overtone.Next(2.0f * f) + 0.5f * air.Band(noise.Bipolar())) * env;
  }
  return OneShot("bomb_fall", std::move(out), 0.005, 0.03);
}

SynthClip BombBlastHero() {
  NoiseSource noise(0xB1A5u);
  return OneShot("bomb_blast_hero", Blast(noise, 1.6, 6000.0f, 0.22f, 62.0f, 40), 0.001, 0.2);
}

SynthClip BombBlastEnemy() {
  NoiseSource noise(0xB1A6u);
  // Smaller and brighter than the blast on the hero, with more clattering debris.
  Buffer out = Blast(noise, 1.1, 9000.0f, 0.12f, 95.0f, 70);
  return OneShot("bomb_blast_enemy", std::move(out), 0.001, 0.15);
}

SynthClip HeroBurn() {
  NoiseSource noise(0xB0A7u);
  const float length = 1.6f;
  Buffer out(Samples(length), 0.0f);
  OnePoleLowPass roarA(650.0f);
  OnePoleLowPass roarB(900.0f);
  OnePoleHighPass sizzle(4500.0f);
  SvFilter ignite(300.0f, 0.9f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    if (i % 32 == 0) {
      ignite.Set(300.0f + 2200.0f * std::min(1.0f, t / 0.12f), 0.9f);
    }
    const float n = noise.Bipolar();
    // "Whoomph" as the flames catch, then a flickering roar and a sizzle that linger.
    const float whoomph = ignite.Band(n) * std::min(1.0f, t / 0.02f) * Decay(t, 0.12f);
    const float flicker = 0.75f + 0.25f * FastSin(7.0f * t) * FastSin(2.3f * t);
    const float bed = 2.2f * roarB.Process(roarA.Process(n)) * flicker * std::min(1.0f, t / 0.08f) * Decay(t, 0.9f);
    const float hiss = 0.18f * sizzle.Process(n) * Decay(t, 0.7f);
    out[i] = 1.1f * whoomph + bed + hiss;
  }
  // Crackles: short sharp pops, many at first and thinning out.
  for (int k = 0; k < 90; ++k) {
    const double at = 0.05 + (static_cast<double>(length) - 0.15) * static_cast<double>(noise.Unit() * noise.Unit());
    Buffer pop(Samples(noise.Range(0.002f, 0.006f)));
    SvFilter tone(noise.Range(1800.0f, 5500.0f), 2.0f);
    for (std::size_t i = 0; i < pop.size(); ++i) {
      pop[i] = tone.Band(noise.Bipolar() + (i == 0 ? 4.0f : 0.0f)) * Decay(static_cast<float>(i) * kDt, 0.0012f);
    }
    MixInto(out, pop, Samples(at), noise.Range(0.3f, 1.0f));
  }
  return OneShot("hero_burn", std::move(out), 0.002, 0.25);
}

}  // namespace ir::content::synth
