#pragma once
// Building blocks of the sound synthesiser: a fixed-seed noise source, band-limited oscillators,
// envelopes, simple filters and a few buffer operations. Everything works on mono float buffers at
// kSampleRate; all of it is deterministic (no clocks, no device-seeded randomness).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace ir::content::synth {

inline constexpr int kSampleRate = 48000;
// Length of one sample in seconds.
inline constexpr float kDt = 1.0f / static_cast<float>(kSampleRate);

inline float Lerp(float a, float b, float u) { return a + (b - a) * u; }
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

// Number of samples in `seconds` (rounded to the nearest sample, never negative).
std::size_t Samples(double seconds);
// Frequency in Hz of a MIDI pitch (69 = A4 = 440 Hz); fractional pitches bend smoothly.
float MidiToHz(float pitch);

// White-noise and random-number source (xorshift32) with a fixed seed, so every build of a clip
// gives the same samples on every machine. Used for noise oscillators and for the small random
// choices of a clip (crowd voices, crackle times), never for game decisions.
class NoiseSource {
public:
  explicit NoiseSource(std::uint32_t seed);
  std::uint32_t NextBits();
  // Uniform in [0, 1).
  float Unit();
  // Uniform in [-1, 1): white noise.
  float Bipolar();
  // Uniform in [lo, hi).
  float Range(float lo, float hi);

private:
  std::uint32_t state_;
};

enum class Wave { Sine, Square, Saw, Triangle };

// Phase-accumulating oscillator. Saw and square use PolyBLEP corrections at their edges, so high
// notes stay free of the worst aliasing; the frequency may change on every sample (sweeps, vibrato).
class Oscillator {
public:
  explicit Oscillator(Wave wave, float startPhase = 0.0f, float pulseWidth = 0.5f);
  // Next sample in [-1, 1] at frequency `hz`.
  float Next(float hz);

private:
  Wave wave_;
  float phase_;
  float width_;
};

// Attack-decay-sustain-release envelope (times in seconds, sustain as a level 0..1). The attack is
// linear, decay and release fall exponentially and the release reaches exactly zero at its end.
struct Adsr {
  float attack = 0.01f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;
  // Level at time `t` of a note that is held for `held` seconds and then released.
  float Level(float t, float held) const;
};

// sin(2π·cycles), by a polynomial good to about 0.1 % — several times cheaper than std::sin and
// plenty for oscillators.
float FastSin(float cycles);

// Exponential decay stepped sample by sample: 1, then × exp(-1 / (tau · rate)) per sample.
class ExpDecay {
public:
  explicit ExpDecay(float tau);
  float Next() {
    const float v = value_;
    value_ *= factor_;
    return v;
  }

private:
  float factor_;
  float value_ = 1.0f;
};

// A slowly changing control value (envelope level, vibrato) evaluated once every kBlock samples
// and interpolated linearly in between, which keeps exp() and sin() out of the per-sample loop.
class ControlRamp {
public:
  static constexpr std::size_t kBlock = 16;
  // Value at sample `i` (called with i = 0, 1, 2, …); `at(seconds)` gives the exact value.
  template <class F>
  float At(std::size_t i, F&& at) {
    const std::size_t phase = i % kBlock;
    if (phase == 0) {
      from_ = i == 0 ? at(0.0f) : to_;
      to_ = at(static_cast<float>(i + kBlock) / static_cast<float>(kSampleRate));
    }
    return from_ + (to_ - from_) * (static_cast<float>(phase) / static_cast<float>(kBlock));
  }

private:
  float from_ = 0.0f;
  float to_ = 0.0f;
};

// exp(-t / tau) for t >= 0: the plain exponential decay of struck and plucked sounds.
float Decay(float t, float tau);

// One-pole low-pass filter (6 dB per octave).
class OnePoleLowPass {
public:
  explicit OnePoleLowPass(float cutoffHz = 1000.0f);
  void SetCutoff(float hz);
  float Process(float x);

private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// One-pole high-pass filter (6 dB per octave): the input minus its one-pole low-pass.
class OnePoleHighPass {
public:
  explicit OnePoleHighPass(float cutoffHz = 100.0f);
  void SetCutoff(float hz);
  float Process(float x);

private:
  OnePoleLowPass low_;
};

// Resonant state-variable filter (trapezoidal form, stable at any setting) with low-pass,
// normalised band-pass (unity gain at the centre) and high-pass outputs. Setting it costs a tan(),
// so sweeping callers update it every few dozen samples rather than on every sample.
class SvFilter {
public:
  SvFilter(float hz = 1000.0f, float q = 0.707f);
  void Set(float hz, float q);
  struct Out {
    float low;
    float band;
    float high;
  };
  Out Process(float x);
  float Low(float x) { return Process(x).low; }
  float Band(float x) { return Process(x).band; }
  float High(float x) { return Process(x).high; }

private:
  float k_ = 1.0f;
  float a1_ = 0.0f;
  float a2_ = 0.0f;
  float a3_ = 0.0f;
  float ic1_ = 0.0f;
  float ic2_ = 0.0f;
};

// Plucked string (Karplus-Strong): a burst of noise circulating in a tuned, damped delay line.
// `brightness` 0..1 sets how long the upper partials ring; `seconds` is the whole sounding length.
Buffer Pluck(float hz, float seconds, float gain, float brightness, NoiseSource& noise);

// Adds `src` × `gain` into `dst` starting at sample `offset`, growing `dst` where needed.
void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain = 1.0f);
// Largest absolute sample value.
float Peak(const Buffer& samples);
// Subtracts the mean so the buffer carries no DC offset.
void RemoveDc(Buffer& samples);
// Scales so that the largest absolute sample equals `peak` (a silent buffer stays silent).
void NormalisePeak(Buffer& samples, float peak);
// Raised-cosine fades over the first and last samples, so a one-shot starts and ends at zero.
void FadeEdges(Buffer& samples, double fadeInSeconds, double fadeOutSeconds);
// Soft saturation (tanh) with a drive factor, for growls and blasts.
void Saturate(Buffer& samples, float drive);

// ---- inline definitions of the per-sample operations ----

inline std::uint32_t NoiseSource::NextBits() {
  std::uint32_t x = state_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state_ = x;
  return x;
}

inline float NoiseSource::Unit() { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }

inline float NoiseSource::Bipolar() { return Unit() * 2.0f - 1.0f; }

inline float NoiseSource::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

namespace detail {

// PolyBLEP residual that smooths the step of a saw or square edge at phase 0.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace detail

// floor() for the moderate values of phases, without a library call.
inline float FloorFast(float x) {
  const auto f = static_cast<float>(static_cast<long long>(x));
  return f > x ? f - 1.0f : f;
}

inline float FastSin(float cycles) {
  // Fold to q in [-0.5, 0.5): sin(2πp) = -sin(2πq) with q = p - 0.5.
  const float q = cycles - FloorFast(cycles) - 0.5f;
  const float s = -16.0f * q * (0.5f - std::fabs(q));
  return 0.225f * (s * std::fabs(s) - s) + s;
}

inline float Oscillator::Next(float hz) {
  const float dt = std::clamp(hz / static_cast<float>(kSampleRate), 0.0f, 0.5f);
  const float p = phase_;
  float v = 0.0f;
  switch (wave_) {
    case Wave::Sine: v = FastSin(p); break;
    case Wave::Saw: v = 2.0f * p - 1.0f - detail::PolyBlep(p, dt); break;
    case Wave::Square: {
      v = p < width_ ? 1.0f : -1.0f;
      v += detail::PolyBlep(p, dt);
      float q = p + 1.0f - width_;
      q -= FloorFast(q);
      v -= detail::PolyBlep(q, dt);
      break;
    }
    case Wave::Triangle: v = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p; break;
  }
  phase_ += dt;
  if (phase_ >= 1.0f) {
    phase_ -= 1.0f;
  }
  return v;
}

inline float OnePoleLowPass::Process(float x) {
  y_ += a_ * (x - y_);
  return y_;
}

inline float OnePoleHighPass::Process(float x) { return x - low_.Process(x); }

inline SvFilter::Out SvFilter::Process(float x) {
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return Out{v2, k_ * v1, x - k_ * v1 - v2};
}

}  // namespace ir::content::synth
