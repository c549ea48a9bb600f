// Interface sounds: button tap, play button, the locked-castle buzz and the energy heart blip.

#include <algorithm>
#include <array>
#include <cmath>

#include "content/audio/clip_recipes.h"

namespace ir::content::synth {

namespace {

// A short bright chime: a few harmonics with a quick decay and a tiny upward blip at the onset.
Buffer Chime(float hz, double seconds, float tau) {
  Buffer out(Samples(seconds));
  std::array<Oscillator, 3> partials{Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine)};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    const float f = hz * (1.0f - 0.03f * Decay(t, 0.006f));
    const float s = partials[0].Next(f) + 0.45f * partials[1].Next(2.0f * f) * Decay(t, tau * 0.6f) +
                    0.2f * partials[2].Next(3.003f * f) * Decay(t, tau * 0.4f);
    out[i] = s * Decay(t, tau);
  }
  FadeEdges(out, 0.001, 0.01);
  return out;
}

}  // namespace

SynthClip ButtonTap() {
  NoiseSource noise(0x7A9u);
  Buffer out(Samples(0.07));
  OnePoleHighPass click(2500.0f);
  Oscillator body(Wave::Triangle);
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) * kDt;
    const float f = 560.0f + 700.0f * Decay(t, 0.008f);
    phase += f * kDt;
    const float pop = FastSin(phase) * Decay(t, 0.014f);
    const float tick = click.Process(noise.Bipolar()) * Decay(t, 0.0015f);
    out[i] = 0.8f * pop + 0.35f * body.Next(2.0f * f) * Decay(t, 0.006f) + 0.5f * tick;
  }
  return OneShot("ui_button_tap", std::move(out), 0.0005, 0.01);
}

SynthClip PlayButton() {
  Buffer out;
  // G5 then C6: a rising fourth that says "go".
  MixInto(out, Chime(MidiToHz(79.0f), 0.35, 0.12f), 0, 0.8f);
  MixInto(out, Chime(MidiToHz(84.0f), 0.42, 0.16f), Samples(0.085), 1.0f);
  MixInto(out, Chime(MidiToHz(91.0f), 0.3, 0.08f), Samples(0.085), 0.25f);
  return OneShot("play_button", std::move(out), 0.0005, 0.03);
}

SynthClip DisabledButton() {
  Buffer out(Samples(0.3), 0.0f);
  // "Uh-uh": two dull low buzzes of beating squares behind a low-pass.
  for (double start : {0.0, 0.16}) {
    Buffer buzz(Samples(0.11));
    Oscillator a(Wave::Square);
    Oscillator b(Wave::Square, 0.5f);
    SvFilter dull(650.0f, 0.8f);
    for (std::size_t i = 0; i < buzz.size(); ++i) {
      const float t = static_cast<float>(i) * kDt;
      const float env = std::min(1.0f, t / 0.004f) * std::clamp((0.11f - t) / 0.02f, 0.0f, 1.0f);
      buzz[i] = dull.Low(0.5f * a.Next(104.0f) + 0.5f * b.Next(111.0f)) * env;
    }
    MixInto(out, buzz, Samples(start), start > 0.0 ? 0.85f : 1.0f);
  }
  return OneShot("disabled_button", std::move(out), 0.001, 0.01);
}

SynthClip HeartAdd() {
  Buffer out(Samples(0.2), 0.0f);
  // E6 then A6, square-ish and bright, with a faint sparkle an octave up.
  const std::array<std::pair<float, double>, 2> steps{std::pair{MidiToHz(88.0f), 0.0},
                                                      std::pair{MidiToHz(93.0f), 0.05}};
  for (const auto& [hz, start] : steps) {
    Buffer blip(Samples(start > 0.0 ? 0.14 : 0.06));
    Oscillator square(Wave::Square, 0.0f, 0.25f);
    Oscillator sparkle(Wave::Sine);
    OnePoleLowPass soften(7000.0f);
    for (std::size_t i = 0; i < blip.size(); ++i) {
      const float t = static_cast<float>(i) * kDt;
      const float s = 0.55f * soften.Process(square.Next(hz)) + 0.2f * sparkle.Next(2.0f * hz) * Decay(t, 0.03f);
      blip[i] = s * Decay(t, start > 0.0 ? 0.05f : 0.04f);
    }
    FadeEdges(blip, 0.001, 0.005);
    MixInto(out, blip, Samples(start));
  }
  return OneShot("heart_add", std::move(out), 0.0005, 0.01);
}

}  // namespace ir::content::synth
