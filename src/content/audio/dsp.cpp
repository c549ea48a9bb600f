/*
 * Sets up the synthesiser's filters, envelopes and noise, and runs the passes that work on a whole
 * buffer. Times in seconds become sample counts through Samples, and filter coefficients are
 * worked out here so that the inline per-sample steps only multiply and add. Filters keep their
 * memory when they are retuned, so callers can sweep them in the middle of a sound. The buffer
 * passes change their argument in place, and an empty buffer passes through them unharmed.
 */
#include "content/audio/dsp.h"

#include <algorithm>
#include <cmath>

namespace ir::content::synth {

std::size_t Samples(double seconds) {
  // The negated test also catches NaN, which fails any comparison. 0.002 s gives 96 samples.
  if (!(seconds > 0.0)) {
    return 0;
  }
  return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Twelve semitones double the frequency: pitch 81 gives 880 Hz, 57 gives 220 Hz.
float MidiToHz(float pitch) { return 440.0f * std::exp2((pitch - 69.0f) / 12.0f); }

// Xorshift can't leave a state of zero, so a zero seed is replaced by a fixed non-zero one.
NoiseSource::NoiseSource(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

// The start phase is wrapped into [0, 1), so 1.25 becomes 0.25; Next takes off at most one turn
// per sample and relies on this.
Oscillator::Oscillator(Wave wave, float startPhase, float pulseWidth)
    : wave_(wave), phase_(startPhase - std::floor(startPhase)), width_(pulseWidth) {}

float Adsr::Level(float t, float held) const {
  auto holding = [this](float u) {
    if (u < 0.0f) {
      return 0.0f;
    }
    // An attack of zero never divides: u is at least 0 here, so this test fails.
    if (u < attack) {
      return u / attack;
    }
    const float d = decay > 0.0f ? decay : 1e-4f;
    // exp(-4.6) is about 0.01, so after `decay` seconds about 1 % of the way down to the sustain
    // level is left.
    return sustain + (1.0f - sustain) * std::exp(-4.6f * (u - attack) / d);
  };
  if (t < held) {
    return holding(t);
  }
  const float r = release > 0.0f ? release : 1e-4f;
  const float u = (t - held) / r;
  if (u >= 1.0f) {
    return 0.0f;
  }
  // The release starts from the level reached at `held`, so a note let go halfway up its attack
  // falls from 0.5 without a jump. The exponential alone would stop near 5 %; the linear factor
  // takes it to zero.
  return holding(held) * std::exp(-3.0f * u) * (1.0f - u);
}

// The floor on tau avoids dividing by zero. With tau 0.03 the value falls to 37 % after 1440
// samples.
ExpDecay::ExpDecay(float tau) : factor_(std::exp(-1.0f / (std::max(tau, 1e-5f) * static_cast<float>(kSampleRate)))) {}

float Decay(float t, float tau) { return t <= 0.0f ? 1.0f : std::exp(-t / tau); }

OnePoleLowPass::OnePoleLowPass(float cutoffHz) { SetCutoff(cutoffHz); }

void OnePoleLowPass::SetCutoff(float hz) {
  const float f = std::clamp(hz, 1.0f, 0.49f * kSampleRate);
  // a_ is the share of the distance to the input that the output covers in one sample.
  a_ = 1.0f - std::exp(-kTwoPi * f / static_cast<float>(kSampleRate));
}

OnePoleHighPass::OnePoleHighPass(float cutoffHz) : low_(cutoffHz) {}

void OnePoleHighPass::SetCutoff(float hz) { low_.SetCutoff(hz); }

SvFilter::SvFilter(float hz, float q) { Set(hz, q); }

void SvFilter::Set(float hz, float q) {
  // tan() runs off towards infinity at half the sample rate, so the centre is held at 21600 Hz or
  // below.
  const float f = std::clamp(hz, 10.0f, 0.45f * kSampleRate);
  const float g = std::tan(kPi * f / static_cast<float>(kSampleRate));
  k_ = 1.0f / std::max(q, 0.05f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Buffer Pluck(float hz, float seconds, float gain, float brightness, NoiseSource& noise) {
  const std::size_t n = Samples(seconds);
  Buffer y(n, 0.0f);
  if (n == 0 || hz <= 0.0f) {
    return y;
  }
  // Loop filter y = b·y[n-D] + (1-b)·y[n-D-1]; it delays by (1-b), which the delay D makes up.
  const float b = 0.5f + 0.45f * std::clamp(brightness, 0.0f, 1.0f);
  const float period = static_cast<float>(kSampleRate) / hz;
  // A delay of at least one sample keeps the reads behind the sample being written. At 440 Hz and
  // brightness 0.55 the period is 109.09 samples and the delay 108.84.
  const float delay = std::max(1.0f, period - (1.0f - b));
  // Loop gain for a 60 dB fall over the sounding length.
  const float g = std::pow(0.001f, 1.0f / std::max(1.0f, hz * seconds));
  // The noise lasts one period, rounded up, which fills the delay line once; after that the string
  // only feeds on itself.
  const std::size_t burst = static_cast<std::size_t>(std::ceil(period));
  OnePoleLowPass soften(1500.0f + 9000.0f * brightness);
  // Reads between two samples by linear interpolation, since whole-sample delays would put high
  // notes out of tune. Before the start the string is silent.
  auto at = [&y](double index) {
    if (index < 0.0) {
      return 0.0f;
    }
    const auto i0 = static_cast<std::size_t>(index);
    const float frac = static_cast<float>(index - static_cast<double>(i0));
    const float a = y[i0];
    const float c = i0 + 1 < y.size() ? y[i0 + 1] : 0.0f;
    return a + (c - a) * frac;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const float excite = i < burst ? soften.Process(noise.Bipolar()) : 0.0f;
    const double d = static_cast<double>(i) - static_cast<double>(delay);
    const float fed = b * at(d) + (1.0f - b) * at(d - 1.0);
    y[i] = excite + g * fed;
  }
  for (float& s : y) {
    s *= gain;
  }
  // A short string fades over 30 % of its length instead of 50 ms: 0.1 s gives 30 ms.
  FadeEdges(y, 0.001, std::min(0.05, static_cast<double>(seconds) * 0.3));
  return y;
}

// A 50-sample source at offset 80 grows a 100-sample target to 130. The two must be different
// buffers, as growing one would also lengthen the other.
void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
  if (dst.size() < offset + src.size()) {
    dst.resize(offset + src.size(), 0.0f);
  }
  for (std::size_t i = 0; i < src.size(); ++i) {
    dst[offset + i] += src[i] * gain;
  }
}

float Peak(const Buffer& samples) {
  float peak = 0.0f;
  for (float s : samples) {
    peak = std::max(peak, std::fabs(s));
  }
  return peak;
}

void RemoveDc(Buffer& samples) {
  if (samples.empty()) {
    return;
  }
  // Summed in double, because a float total would lose small samples over a long clip.
  double sum = 0.0;
  for (float s : samples) {
    sum += static_cast<double>(s);
  }
  const auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
  for (float& s : samples) {
    s -= mean;
  }
}

void NormalisePeak(Buffer& samples, float peak) {
  const float current = Peak(samples);
  // Silence has no peak to scale from, and dividing by it would spoil the buffer.
  if (current <= 0.0f) {
    return;
  }
  const float scale = peak / current;
  for (float& s : samples) {
    s *= scale;
  }
}

void FadeEdges(Buffer& samples, double fadeInSeconds, double fadeOutSeconds) {
  const std::size_t n = samples.size();
  // Both fades are cut to the buffer's length; where they overlap, a sample gets both gains.
  const std::size_t in = std::min(n, Samples(fadeInSeconds));
  const std::size_t out = std::min(n, Samples(fadeOutSeconds));
  for (std::size_t i = 0; i < in; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(in);
    samples[i] *= 0.5f - 0.5f * std::cos(kPi * u);
  }
  for (std::size_t i = 0; i < out; ++i) {
    // i counts back from the last sample, which ends at exactly zero.
    const float u = static_cast<float>(i) / static_cast<float>(out);
    samples[n - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * u);
  }
}

void Saturate(Buffer& samples, float drive) {
  // Dividing by tanh(drive) keeps a level of 1 at 1 while quieter ones rise: with drive 2, 0.5
  // becomes about 0.79. The drive must not be zero.
  const float norm = 1.0f / std::tanh(drive);
  for (float& s : samples) {
    s = std::tanh(s * drive) * norm;
  }
}

}  // namespace ir::content::synth
