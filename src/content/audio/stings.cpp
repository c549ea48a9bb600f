// Short musical one-shots: the four death stings, the revive shimmer and the high-score fanfare.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/audio/clip_recipes.h"
#include "content/audio/instruments.h"
#include "content/audio/score.h"

namespace ir::content::synth {

namespace {

// Every sting is cut to its length here. The first is the longest: the sound player starts the
// death loop after clip 11's length whichever sting played, so no sting may outlast it.
constexpr std::array<double, 4> kStingSeconds{2.6, 2.4, 2.3, 2.5};

// Sting 1, "wah-wah-wah-waaah": a muted horn sliding down by semitones (beat = 0.42 s).
constexpr Note kSadHorn[] = {{"G3", 0, 0.9f}, {"F#3", 1, 0.9f}, {"F3", 2, 0.9f}, {"E3", 3, 2.6f}};
// Sting 2: a D minor chord hit over a dying timpani roll.
constexpr Note kChordHit[] = {{"D3", 0, 0.5}, {"F3", 0, 0.5}, {"A3", 0, 0.5}, {"D4", 0, 0.5}};
// Sting 3: a harp falling down the D minor scale to a low bell (beat = 0.13 s).
constexpr Note kFallingHarp[] = {{"D6", 0, 1}, {"C6", 1, 1}, {"A5", 2, 1}, {"F5", 3, 1}, {"E5", 4, 1},
                                 {"D5", 5, 1}, {"C5", 6, 1}, {"A4", 7, 1}, {"F4", 8, 1}, {"D4", 9, 3}};
constexpr Note kFallingBell[] = {{"D3", 10, 6, 0.8f}};
// Sting 4, "dun, dun, duuun!": low horns and strings with a timpani on each stroke (beat = 0.3 s).
constexpr Note kDunDun[] = {{"C3", 0, 0.7f}, {"C3", 1, 0.7f}, {"Ab2", 2, 5.0f}};
constexpr Note kDunDunHigh[] = {{"C4", 0, 0.7f}, {"C4", 1, 0.7f}, {"Ab3", 2, 5.0f}};
constexpr Note kDunDunDrum[] = {{"C2", 0, 1}, {"C2", 1, 1}, {"Ab1", 2, 3, 1.0f}};

// Revive: a bell arpeggio climbing two octaves of the C major pentatonic scale (beat = 0.07 s).
constexpr Note kReviveBells[] = {{"C5", 0, 2}, {"D5", 1, 2}, {"E5", 2, 2}, {"G5", 3, 2}, {"A5", 4, 2}, {"C6", 5, 2},
                                 {"D6", 6, 2}, {"E6", 7, 2}, {"G6", 8, 2}, {"A6", 9, 2}, {"C7", 10, 6}};
constexpr Note kReviveChord[] = {{"C5", 10, 12, 0.6f}, {"E5", 10, 12, 0.6f}, {"G5", 10, 12, 0.6f}};

// High score: "ta-ta-ta-taaa!" on horns in C, doubled below, then the held major chord (beat = 0.15 s).
constexpr Note kFanfareTop[] = {{"G4", 0, 0.8f},        {"G4", 1, 0.8f},       {"G4", 2, 0.8f},
                                {"C5", 3, 6.0f, 0.95f}, {"E5", 3, 6.0f, 0.8f}, {"G5", 3, 6.0f, 0.8f}};
constexpr Note kFanfareLow[] = {{"E4", 0, 0.8f}, {"E4", 1, 0.8f}, {"E4", 2, 0.8f}, {"C4", 3, 6.0f}, {"G3", 3, 6.0f}};
constexpr Note kFanfareSparkle[] = {{"C6", 4, 2, 0.5f}, {"E6", 5, 2, 0.5f}, {"G6", 6, 2, 0.5f}, {"C7", 7, 4, 0.5f}};

// A drum roll: strokes every `gap` seconds from `start` for `length` seconds, swelling or dying.
void Roll(Buffer& dst, Drum drum, double start, double length, double gap, float fromVelocity, float toVelocity,
          float gain, NoiseSource& noise) {
  const int strokes = static_cast<int>(length / gap);
  for (int k = 0; k < strokes; ++k) {
    const float u = strokes > 1 ? static_cast<float>(k) / static_cast<float>(strokes - 1) : 0.0f;
    MixInto(dst, DrumHit(drum, fromVelocity + (toVelocity - fromVelocity) * u, noise), Samples(start + gap * k), gain);
  }
}

// Cuts a one-shot to exactly `seconds` (zero-padding a short one).
void CutTo(Buffer& samples, double seconds) { samples.resize(Samples(seconds), 0.0f); }

}  // namespace

SynthClip DeathSting(int variant) {
  const std::size_t v = static_cast<std::size_t>(std::clamp(variant, 0, 3));
  NoiseSource noise(0x57140000u + static_cast<std::uint32_t>(v));
  Buffer mix;
  switch (v) {
    case 0: {
      RenderPart(mix, kSadHorn, Horn, 0.42, 0.8f, noise);
      // A plunger mute: a low-pass that opens and closes ("wah") about three times a second.
      SvFilter mute(800.0f, 2.5f);
      for (std::size_t i = 0; i < mix.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        if (i % 32 == 0) {
          const float wah = 0.5f - 0.5f * std::cos(kTwoPi * (t < 1.26f ? t / 0.42f : 3.0f + (t - 1.26f) * 3.2f));
          mute.Set(350.0f + 1500.0f * wah, 2.5f);
        }
        mix[i] = mute.Low(mix[i]);
      }
      break;
    }
    case 1: {
      RenderPart(mix, kChordHit, Horn, 0.5, 0.6f, noise);
      RenderPart(mix, kChordHit, Cello, 0.5, 0.4f, noise);
      MixInto(mix, DrumHit(Drum::Crash, 0.9f, noise), 0, 0.5f);
      Buffer roll;
      const Buffer stroke = Timpani(MidiToHz(38.0f), 0.1f, 1.0f, noise);
      for (int k = 0; k < 18; ++k) {
        const float velocity = 1.0f - 0.05f * static_cast<float>(k);
        MixInto(roll, stroke, Samples(0.07 * k), 0.6f * velocity);
      }
      MixInto(mix, roll, 0, 0.8f);
      break;
    }
    case 2: {
      RenderPart(mix, kFallingHarp, Lute, 0.13, 0.7f, noise);
      RenderPart(mix, kFallingBell, Bell, 0.13, 0.6f, noise);
      RenderPart(mix, kFallingBell, Cello, 0.13, 0.35f, noise);
      break;
    }
    default: {
      RenderPart(mix, kDunDun, Horn, 0.3, 0.6f, noise);
      RenderPart(mix, kDunDunHigh, Horn, 0.3, 0.35f, noise);
      RenderPart(mix, kDunDun, Cello, 0.3, 0.6f, noise);
      RenderPart(mix, kDunDunDrum, Timpani, 0.3, 0.9f, noise);
      // A trembling roll under the last, held stroke.
      Roll(mix, Drum::TomLow, 0.65, 1.2, 0.05, 0.5f, 0.1f, 0.5f, noise);
      break;
    }
  }
  CutTo(mix, kStingSeconds[v]);
  return OneShot("death_sting_" + std::to_string(v + 1), std::move(mix), 0.002, 0.35);
}

SynthClip Revive() {
  NoiseSource noise(0x5E51BEu);
  Buffer mix;
  RenderPart(mix, kReviveBells, Bell, 0.07, 0.55f, noise);
  RenderPart(mix, kReviveChord, Pad, 0.07, 0.6f, noise);
  // A glassy glissando: four detuned sines sweeping up two octaves with a fast tremolo,
  // and air rushing upwards.
  const double length = 1.6;
  Buffer sweep(Samples(length), 0.0f);
  std::array<Oscillator, 4> partials{Oscillator(Wave::Sine), Oscillator(Wave::Sine, 0.3f), Oscillator(Wave::Sine, 0.6f),
                                     Oscillator(Wave::Sine, 0.9f)};
  constexpr std::array<float, 4> kRatio{1.0f, 1.5f, 2.0f, 3.01f};
  SvFilter air(800.0f, 1.5f);
  for (std::size_t i = 0; i < sweep.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    const float u = t / static_cast<float>(length);
    const float f = 420.0f * std::exp2(2.0f * u);
    if (i % 32 == 0) {
      air.Set(900.0f * std::exp2(3.0f * u), 1.5f);
    }
    float s = 0.0f;
    for (std::size_t k = 0; k < partials.size(); ++k) {
      s += partials[k].Next(f * kRatio[k] * (1.0f + 0.002f * static_cast<float>(k))) / static_cast<float>(k + 1);
    }
    const float tremolo = 0.75f + 0.25f * FastSin(13.0f * t);
    const float env = std::sin(kPi * u);
    sweep[i] = (0.35f * s * tremolo + 0.4f * air.Band(noise.Bipolar())) * env;
  }
  MixInto(mix, sweep, 0, 1.0f);
  CutTo(mix, 2.2);
  return OneShot("revive", std::move(mix), 0.002, 0.4);
}

SynthClip HighScore() {
  NoiseSource noise(0x415C0Eu);
  Buffer mix;
  RenderPart(mix, kFanfareTop, Horn, 0.15, 0.55f, noise);
  RenderPart(mix, kFanfareLow, Horn, 0.15, 0.4f, noise);
  RenderPart(mix, kFanfareSparkle, Bell, 0.15, 0.25f, noise);
  Roll(mix, Drum::Snare, 0.0, 0.45, 0.045, 0.3f, 0.8f, 0.35f, noise);
  MixInto(mix, DrumHit(Drum::Crash, 1.0f, noise), Samples(0.45), 0.45f);
  MixInto(mix, Timpani(MidiToHz(48.0f), 0.3f, 1.0f, noise), Samples(0.45), 0.6f);
  CutTo(mix, 2.3);
  return OneShot("high_score", std::move(mix), 0.002, 0.4);
}

}  // namespace ir::content::synth
