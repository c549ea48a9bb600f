// Voiced sounds: a buzzing glottal source with a pitch contour, shaped by three formant filters
// into vowels. The crowd cheers, the enemies' death cries and the dragon's moan and roar.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/audio/clip_recipes.h"
#include "content/audio/instruments.h"
#include "content/audio/score.h"

namespace ir::content::synth {

namespace {

// Centre frequencies of the first three formants of a vowel (adult voice).
struct Vowel {
  float f1;
  float f2;
  float f3;
};

constexpr Vowel kAh{730.0f, 1090.0f, 2440.0f};
constexpr Vowel kEe{300.0f, 2250.0f, 3000.0f};
constexpr Vowel kOo{320.0f, 870.0f, 2240.0f};
constexpr Vowel kEh{530.0f, 1840.0f, 2480.0f};
constexpr Vowel kOh{570.0f, 840.0f, 2410.0f};
constexpr Vowel kUh{640.0f, 1190.0f, 2390.0f};
constexpr Vowel kAe{660.0f, 1720.0f, 2410.0f};

// How one utterance sounds: its length, pitch contour, vowel glide and texture.
struct VoiceShape {
  float seconds = 0.6f;
  float f0Start = 200.0f;  // pitch at the start,
  float f0Peak = 220.0f;   // at `peakAt` (fraction of the length)
  float f0End = 150.0f;    // and at the end
  float peakAt = 0.2f;
  Vowel from = kAh;
  Vowel to = kAh;
  float glideAt = 0.0f;  // the vowel glide starts at this fraction and ends at the end
  float attack = 0.03f;
  float release = 0.2f;
  float breath = 0.1f;  // aspiration noise mixed into the source
  float rough = 0.0f;   // growl: amplitude flutter depth 0..1
  float roughHz = 30.0f;
  float jitter = 0.01f;  // slow random pitch wobble (fraction)
  float vibratoHz = 5.5f;
  float vibratoDepth = 0.0f;
  float formantScale = 1.0f;  // 1 adult, above 1 smaller voices, below 1 huge beasts
};

Buffer Vocal(const VoiceShape& v, NoiseSource& noise) {
  Buffer out(Samples(v.seconds));
  Oscillator glottis(Wave::Saw, noise.Unit());
  OnePoleLowPass tilt(1400.0f);
  std::array<SvFilter, 3> formants;
  constexpr std::array<float, 3> kGain{1.0f, 0.7f, 0.35f};
  constexpr std::array<float, 3> kBandwidth{90.0f, 120.0f, 170.0f};
  float wobble = 0.0f;
  float wobbleTarget = 0.0f;
  const float roughPhase = noise.Unit();
  const float n = static_cast<float>(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float u = static_cast<float>(i) / n;
    const float t = static_cast<float>(i) * kDt;
    if (i % 64 == 0) {
      const float g = v.glideAt >= 1.0f ? 0.0f : std::clamp((u - v.glideAt) / (1.0f - v.glideAt), 0.0f, 1.0f);
      const std::array<float, 3> centre{Lerp(v.from.f1, v.to.f1, g), Lerp(v.from.f2, v.to.f2, g),
                                        Lerp(v.from.f3, v.to.f3, g)};
      for (std::size_t k = 0; k < 3; ++k) {
        const float f = centre[k] * v.formantScale;
        formants[k].Set(f, f / (kBandwidth[k] * v.formantScale));
      }
      if (i % 480 == 0) {
        wobbleTarget = noise.Bipolar() * v.jitter;
      }
    }
    wobble += (wobbleTarget - wobble) * 0.002f;
    const float f0 = u < v.peakAt ? Lerp(v.f0Start, v.f0Peak, u / v.peakAt)
                                  : Lerp(v.f0Peak, v.f0End, (u - v.peakAt) / (1.0f - v.peakAt));
    const float vib = 1.0f + v.vibratoDepth * FastSin(v.vibratoHz * t);
    const float source = tilt.Process(glottis.Next(f0 * (1.0f + wobble) * vib)) * 2.0f + v.breath * noise.Bipolar();
    float voiced = 0.0f;
    for (std::size_t k = 0; k < 3; ++k) {
      voiced += kGain[k] * formants[k].Band(source);
    }
    const float env = std::min(1.0f, t / v.attack) * std::clamp((v.seconds - t) / v.release, 0.0f, 1.0f);
    const float flutter = 1.0f - v.rough * (0.5f + 0.5f * FastSin(v.roughHz * t + roughPhase));
    out[i] = voiced * env * flutter;
  }
  return out;
}

// A hand clap: a few milliseconds of band-passed noise.
Buffer Clap(NoiseSource& noise) {
  Buffer out(Samples(0.05));
  SvFilter band(1300.0f, 1.1f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    out[i] = band.Band(noise.Bipolar()) * Decay(t, 0.009f);
  }
  return out;
}

// A short brass call on top of a cheer.
struct FanfareNote {
  int pitch;
  float start;
  float length;
};

}  // namespace

SynthClip Cheer(int variant) {
  NoiseSource noise(0xC4EE5000u + static_cast<std::uint32_t>(variant));
  const float length = 2.1f;
  Buffer mix(Samples(length + 0.1f), 0.0f);

  // The crowd: voices of mixed pitch shouting one word, not quite together.
  const std::array<std::pair<Vowel, Vowel>, 3> words{
      std::pair{kEh, kEe},  // "yeah!"
      std::pair{kOo, kAe},  // "hoo-ray!"
      std::pair{kAh, kOo},  // "whoa-oo!"
  };
  const auto [from, to] = words[static_cast<std::size_t>(variant) % words.size()];
  for (int k = 0; k < 18; ++k) {
    const bool high = k % 3 == 0;
    VoiceShape v;
    v.seconds = noise.Range(0.8f, 1.5f);
    const float f0 = high ? noise.Range(230.0f, 330.0f) : noise.Range(105.0f, 175.0f);
    v.f0Start = f0 * 0.9f;
    v.f0Peak = f0 * noise.Range(1.15f, 1.35f);
    v.f0End = f0 * 0.85f;
    v.peakAt = noise.Range(0.2f, 0.4f);
    v.from = from;
    v.to = to;
    v.glideAt = variant == 1 ? 0.25f : 0.1f;
    v.attack = 0.06f;
    v.release = 0.35f;
    v.breath = 0.25f;
    v.jitter = 0.03f;
    v.vibratoDepth = 0.01f;
    v.formantScale = high ? 1.16f : noise.Range(0.95f, 1.05f);
    const float start = noise.Range(0.08f, 0.4f);
    MixInto(mix, Vocal(v, noise), Samples(start), noise.Range(0.5f, 1.0f));
  }
  // The crowd's hiss under the voices.
  SvFilter hiss(1800.0f, 0.6f);
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    const float swell = std::clamp(t / 0.35f, 0.0f, 1.0f) * Decay(std::max(0.0f, t - 0.5f), 0.6f);
    mix[i] += 0.5f * hiss.Band(noise.Bipolar()) * swell;
  }
  // Claps scattered over the cheer (the third variant is a clapping crowd).
  const int claps = variant == 2 ? 40 : 16;
  for (int c = 0; c < claps; ++c) {
    MixInto(mix, Clap(noise), Samples(noise.Range(0.1f, 1.7f)), noise.Range(0.4f, 1.0f));
  }
  // The fanfare on top.
  const std::array<std::array<FanfareNote, 4>, 3> fanfares{{
      {{{PitchOf("C5"), 0.0f, 0.12f},
        {PitchOf("E5"), 0.13f, 0.12f},
        {PitchOf("G5"), 0.26f, 0.12f},
        {PitchOf("C6"), 0.39f, 0.55f}}},
      {{{PitchOf("G4"), 0.0f, 0.1f},
        {PitchOf("G4"), 0.12f, 0.1f},
        {PitchOf("G4"), 0.24f, 0.1f},
        {PitchOf("C5"), 0.36f, 0.6f}}},
      {{{PitchOf("E5"), 0.0f, 0.08f},
        {PitchOf("D5"), 0.09f, 0.08f},
        {PitchOf("E5"), 0.18f, 0.08f},
        {PitchOf("A5"), 0.28f, 0.6f}}},
  }};
  for (const FanfareNote& note : fanfares[static_cast<std::size_t>(variant) % fanfares.size()]) {
    const float hz = MidiToHz(static_cast<float>(note.pitch));
    MixInto(mix, Horn(hz, note.length, 0.9f, noise), Samples(0.02f + note.start), 0.9f);
    MixInto(mix, Horn(hz * 0.5f, note.length, 0.7f, noise), Samples(0.02f + note.start), 0.5f);
  }
  return OneShot("cheer_" + std::to_string(variant + 1), std::move(mix), 0.002, 0.2);
}

SynthClip EnemyDeath(int variant) {
  NoiseSource noise(0xDEAD0000u + static_cast<std::uint32_t>(variant));
  VoiceShape v;
  switch (variant) {
    case 0:  // a long falling "aaaah!"
      v.seconds = 0.8f;
      v.f0Start = 300.0f;
      v.f0Peak = 360.0f;
      v.f0End = 160.0f;
      v.peakAt = 0.12f;
      v.from = kAh;
      v.to = kUh;
      v.glideAt = 0.5f;
      v.breath = 0.15f;
      v.vibratoDepth = 0.02f;
      v.vibratoHz = 7.0f;
      break;
    case 1:  // a short winded "oof-oh"
      v.seconds = 0.45f;
      v.f0Start = 210.0f;
      v.f0Peak = 235.0f;
      v.f0End = 110.0f;
      v.peakAt = 0.15f;
      v.from = kOh;
      v.to = kOo;
      v.glideAt = 0.3f;
      v.breath = 0.4f;
      v.rough = 0.25f;
      v.roughHz = 22.0f;
      v.release = 0.15f;
      break;
    case 2:  // a high squeal "eeek-eh"
      v.seconds = 0.6f;
      v.f0Start = 500.0f;
      v.f0Peak = 620.0f;
      v.f0End = 290.0f;
      v.peakAt = 0.25f;
      v.from = kEe;
      v.to = kEh;
      v.glideAt = 0.5f;
      v.breath = 0.1f;
      v.formantScale = 1.1f;
      v.vibratoDepth = 0.03f;
      v.vibratoHz = 9.0f;
      break;
    default:  // a deep growled "aargh"
      v.seconds = 0.85f;
      v.f0Start = 140.0f;
      v.f0Peak = 165.0f;
      v.f0End = 90.0f;
      v.peakAt = 0.2f;
      v.from = kAe;
      v.to = kAh;
      v.glideAt = 0.2f;
      v.breath = 0.3f;
      v.rough = 0.55f;
      v.roughHz = 34.0f;
      v.formantScale = 0.92f;
      break;
  }
  v.attack = 0.02f;
  Buffer cry = Vocal(v, noise);
  if (variant == 3) {
    Saturate(cry, 2.0f);
  }
  Buffer mix(Samples(0.03), 0.0f);
  MixInto(mix, cry, Samples(0.01));
  return OneShot("enemy_death_" + std::to_string(variant + 1), std::move(mix), 0.002, 0.03);
}

SynthClip DragonMoan() {
  NoiseSource noise(0xD4A60001u);
  VoiceShape v;
  v.seconds = 1.4f;
  v.f0Start = 92.0f;
  v.f0Peak = 108.0f;
  v.f0End = 64.0f;
  v.peakAt = 0.3f;
  v.from = kOh;
  v.to = kUh;
  v.glideAt = 0.3f;
  v.attack = 0.08f;
  v.release = 0.45f;
  v.breath = 0.35f;
  v.rough = 0.35f;
  v.roughHz = 26.0f;
  v.jitter = 0.03f;
  v.formantScale = 0.62f;
  Buffer moan = Vocal(v, noise);
  // A sub-octave hum gives the beast its size.
  Oscillator sub(Wave::Sine);
  for (std::size_t i = 0; i < moan.size(); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(moan.size());
    const float f0 = u < 0.3f ? Lerp(92.0f, 108.0f, u / 0.3f) : Lerp(108.0f, 64.0f, (u - 0.3f) / 0.7f);
    const float t = static_cast<float>(i) * kDt;
    const float env = std::min(1.0f, t / 0.1f) * std::clamp((1.4f - t) / 0.45f, 0.0f, 1.0f);
    moan[i] += 0.35f * sub.Next(f0 * 0.5f) * env;
  }
  Saturate(moan, 1.6f);
  return OneShot("dragon_moan", std::move(moan), 0.005, 0.05);
}

SynthClip DragonRoar() {
  NoiseSource noise(0xD4A60002u);
  const float length = 2.0f;
  Buffer roar(Samples(length), 0.0f);
  // Three throats a little apart in pitch, for a thick, beating growl.
  for (float detune : {1.0f, 0.94f, 1.07f}) {
    VoiceShape v;
    v.seconds = length;
    v.f0Start = 120.0f * detune;
    v.f0Peak = 150.0f * detune;
    v.f0End = 72.0f * detune;
    v.peakAt = 0.25f;
    v.from = kAh;
    v.to = kOh;
    v.glideAt = 0.4f;
    v.attack = 0.07f;
    v.release = 0.6f;
    v.breath = 0.45f;
    v.rough = 0.7f;
    v.roughHz = 38.0f * detune;
    v.jitter = 0.04f;
    v.formantScale = 0.56f;
    MixInto(roar, Vocal(v, noise), 0, 0.6f);
  }
  // Rushing breath through the jaws.
  SvFilter jaws(650.0f, 0.7f);
  for (std::size_t i = 0; i < roar.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    const float env = std::min(1.0f, t / 0.12f) * std::clamp((length - t) / 0.8f, 0.0f, 1.0f);
    roar[i] += 0.4f * jaws.Band(noise.Bipolar()) * env;
  }
  Saturate(roar, 2.6f);
  return OneShot("dragon_roar", std::move(roar), 0.005, 0.08);
}

}  // namespace ir::content::synth
