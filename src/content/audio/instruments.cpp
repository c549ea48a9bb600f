/*
 * Renders single notes and drum hits into new buffers, mixing oscillators, noise or a plucked
 * string, then filtering and scaling by an envelope and the velocity. A note's buffer is longer
 * than the seconds asked for, because the release or ring follows the held part, so notes played
 * in a row overlap when mixed. Oscillators, filters and ramps are local to a call and start
 * afresh. Only the caller's noise source carries on between calls, so changing the order of notes
 * that draw from it changes their samples.
 */
#include "content/audio/instruments.h"

#include <algorithm>
#include <cmath>

namespace ir::content::synth {

namespace {

// Filters that follow an envelope are re-tuned every this many samples.
constexpr std::size_t kControlBlock = 32;

// Worked out from the index rather than summed, so rounding doesn't build up over a long note.
float Time(std::size_t i) { return static_cast<float>(i) * kDt; }

// Vibrato that fades in after `delay` seconds: a frequency factor around 1.
float Vibrato(float t, float rateHz, float depth, float delay) {
  // With a delay of 0.18 s the vibrato starts there and is at full depth by 0.43 s.
  const float fadeIn = std::clamp((t - delay) / 0.25f, 0.0f, 1.0f);
  return 1.0f + depth * fadeIn * std::sin(kTwoPi * rateHz * t);
}

}  // namespace

Buffer Horn(float hz, float seconds, float velocity, NoiseSource& /*noise*/) {
  const Adsr env{0.035f, 0.25f, 0.8f, 0.14f};
  // The release needs its own room: a 1 s note takes 1.14 s. The envelope ends at zero, so no edge
  // fade is needed.
  Buffer out(Samples(seconds + env.release));
  Oscillator a(Wave::Saw);
  Oscillator b(Wave::Saw, 0.37f);
  SvFilter filter(hz * 2.0f, 0.9f);
  ControlRamp levelRamp;
  ControlRamp pitchRamp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The ramp refreshes its end points by index, so it has to be called once for each sample, in
    // order from 0.
    const float level = levelRamp.At(i, [&](float t) { return env.Level(t, seconds); });
    if (i % kControlBlock == 0) {
      // The cutoff follows loudness, so louder playing is also brighter: from 1.2 times the pitch
      // in silence towards 6.2 times at full level and velocity.
      filter.Set(std::min(hz * (1.2f + 5.0f * level * velocity), 9000.0f), 0.9f);
    }
    const float f = hz * pitchRamp.At(i, [](float t) { return Vibrato(t, 5.2f, 0.005f, 0.18f); });
    // The second saw is 0.3 % sharp, which at 440 Hz beats about 1.3 times a second and thickens
    // the tone.
    const float raw = 0.6f * a.Next(f) + 0.4f * b.Next(f * 1.003f);
    out[i] = filter.Low(raw) * level * velocity;
  }
  return out;
}

Buffer Recorder(float hz, float seconds, float velocity, NoiseSource& noise) {
  const Adsr env{0.045f, 0.12f, 0.85f, 0.1f};
  Buffer out(Samples(seconds + env.release));
  Oscillator fundamental(Wave::Sine);
  Oscillator second(Wave::Sine, 0.25f);
  Oscillator third(Wave::Triangle);
  // Centres the breath noise on the octave above the note, so it sounds pitched rather than like
  // plain hiss.
  SvFilter breath(hz * 2.0f, 2.0f);
  ControlRamp levelRamp;
  ControlRamp pitchRamp;
  ExpDecay chiffDecay(0.03f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float level = levelRamp.At(i, [&](float t) { return env.Level(t, seconds); });
    const float f = hz * pitchRamp.At(i, [](float t) { return Vibrato(t, 5.6f, 0.006f, 0.2f); });
    const float tone = fundamental.Next(f) + 0.22f * second.Next(2.0f * f) + 0.06f * third.Next(3.0f * f);
    // The breath starts strong at 0.62 and settles to a steady 0.12 within a few times 30 ms,
    // marking the start of the note.
    const float chiff = 0.12f + 0.5f * chiffDecay.Next();
    out[i] = (tone + chiff * breath.Band(noise.Bipolar())) * level * velocity;
  }
  return out;
}

Buffer Lute(float hz, float seconds, float velocity, NoiseSource& noise) {
  // A string rings on after its note: 0.2 s asked for gives 0.9 s, and 1 s gives 1.35 s.
  const float ring = std::max(seconds + 0.35f, 0.9f);
  Buffer out = Pluck(hz, ring, velocity, 0.55f, noise);
  // A gentle body resonance gives the pluck a wooden colour.
  SvFilter body(420.0f, 1.2f);
  for (float& s : out) {
    s = s + 0.35f * body.Band(s);
  }
  return out;
}

Buffer Cello(float hz, float seconds, float velocity, NoiseSource& noise) {
  const Adsr env{0.12f, 0.3f, 0.85f, 0.35f};
  Buffer out(Samples(seconds + env.release));
  Oscillator a(Wave::Saw);
  Oscillator b(Wave::Saw, 0.5f);
  // Two one-pole filters in series fall at 12 dB per octave. Their cutoffs follow the pitch, so
  // high and low notes keep a similar colour.
  OnePoleLowPass tone(hz * 4.0f);
  OnePoleLowPass tone2(hz * 6.0f);
  ControlRamp levelRamp;
  ControlRamp pitchRamp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float f = hz * pitchRamp.At(i, [](float t) { return Vibrato(t, 4.8f, 0.004f, 0.3f); });
    const float bow = 0.02f * noise.Bipolar();
    // The bow noise joins before the filters, so it is softened along with the saws.
    const float raw = 0.5f * a.Next(f) + 0.5f * b.Next(f * 0.998f) + bow;
    const float level = levelRamp.At(i, [&](float t) { return env.Level(t, seconds); });
    out[i] = tone2.Process(tone.Process(raw)) * level * velocity;
  }
  return out;
}

Buffer Bass(float hz, float seconds, float velocity, NoiseSource& /*noise*/) {
  const Adsr env{0.004f, 0.18f, 0.65f, 0.05f};
  Buffer out(Samples(seconds + env.release));
  Oscillator saw(Wave::Saw);
  Oscillator sub(Wave::Sine);
  SvFilter filter(hz * 4.0f, 1.1f);
  ControlRamp levelRamp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i % kControlBlock == 0) {
      // Gives the pluck at the start: the cutoff falls from 10.5 times the pitch towards 1.5
      // times, for a 55 Hz note from about 578 Hz to 83 Hz.
      filter.Set(hz * (1.5f + 9.0f * Decay(Time(i), 0.07f)), 1.1f);
    }
    // The sine runs an octave below the saw and adds weight under it.
    const float raw = 0.7f * saw.Next(hz) + 0.6f * sub.Next(hz * 0.5f);
    const float level = levelRamp.At(i, [&](float t) { return env.Level(t, seconds); });
    out[i] = filter.Low(raw) * level * velocity;
  }
  return out;
}

Buffer Pad(float hz, float seconds, float velocity, NoiseSource& /*noise*/) {
  // The attack is slow enough that short notes never reach full level: one held for 0.35 s is
  // released from 0.5.
  const Adsr env{0.7f, 0.6f, 0.8f, 1.3f};
  Buffer out(Samples(seconds + env.release));
  Oscillator a(Wave::Saw);
  Oscillator b(Wave::Saw, 0.31f);
  Oscillator c(Wave::Saw, 0.67f);
  // The caps stop high notes from getting brighter along with their pitch.
  OnePoleLowPass dark(std::min(hz * 3.0f, 1800.0f));
  OnePoleLowPass darker(std::min(hz * 4.0f, 2400.0f));
  ControlRamp levelRamp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Three saws 0.6 % apart drift against each other. Their sum can reach 3, which the factor 0.4
    // below brings down.
    const float raw = a.Next(hz * 0.994f) + b.Next(hz) + c.Next(hz * 1.006f);
    const float level =
        levelRamp.At(i, [&](float t) { return env.Level(t, seconds) * (1.0f + 0.08f * std::sin(kTwoPi * 0.45f * t)); });
    out[i] = darker.Process(dark.Process(raw)) * 0.4f * level * velocity;
  }
  return out;
}

Buffer Bell(float hz, float seconds, float velocity, NoiseSource& /*noise*/) {
  // At the shortest ring, 2.1 s, the decay still stands near 10 %, so the closing fade is what
  // brings the end to zero.
  const float ring = std::max(seconds, 0.5f) + 1.6f;
  Buffer out(Samples(ring));
  float carrier = 0.0f;
  float modulator = 0.0f;
  // A ratio that isn't whole puts the side tones off the harmonics of the note, which makes it
  // sound like metal.
  const float ratio = 3.5f;
  ExpDecay brightness(0.35f);
  ExpDecay decay(0.9f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Time(i);
    // The modulation depth falls from 2.5 to 0.3, so the strike is bright and the tail almost a
    // pure tone.
    const float index = 2.2f * brightness.Next() + 0.3f;
    // Phase modulation: the modulator's swing is in radians, the carrier's phase in cycles.
    const float v = FastSin(carrier + index * FastSin(modulator) / kTwoPi);
    carrier += hz * kDt;
    modulator += hz * ratio * kDt;
    // Wrapping keeps the phases small; a growing float phase would lose precision.
    carrier -= std::floor(carrier);
    modulator -= std::floor(modulator);
    // The 2 ms ramp already starts from zero, hence the fade-in of 0.0 below.
    const float attack = std::min(1.0f, t / 0.002f);
    out[i] = v * attack * decay.Next() * velocity;
  }
  FadeEdges(out, 0.0, 0.1);
  return out;
}

Buffer Timpani(float hz, float seconds, float velocity, NoiseSource& noise) {
  Buffer out(Samples(std::max(seconds, 0.2f) + 1.4f));
  Oscillator p1(Wave::Sine);
  Oscillator p2(Wave::Sine);
  Oscillator p3(Wave::Sine);
  OnePoleLowPass felt(400.0f);
  ExpDecay bend(0.08f);
  ExpDecay d1(0.7f);
  ExpDecay d2(0.45f);
  ExpDecay d3(0.3f);
  ExpDecay thud(0.03f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The head starts 3 % sharp and sinks to pitch as the stroke dies away.
    const float f = hz * (1.0f + 0.03f * bend.Next());
    // The higher partials are quieter and die sooner, leaving mainly the fundamental in the tail.
    const float tone =
        p1.Next(f) * d1.Next() + 0.5f * p2.Next(f * 1.505f) * d2.Next() + 0.3f * p3.Next(f * 1.99f) * d3.Next();
    const float felted = felt.Process(noise.Bipolar());
    out[i] = (0.8f * tone + 0.8f * felted * thud.Next()) * velocity;
  }
  // The noise can start at any level, so a fade-in of 24 samples removes the click without
  // blunting the stroke.
  FadeEdges(out, 0.0005, 0.05);
  return out;
}

Buffer Lead(float hz, float seconds, float velocity, NoiseSource& /*noise*/) {
  const Adsr env{0.006f, 0.12f, 0.7f, 0.07f};
  Buffer out(Samples(seconds + env.release));
  // A pulse width of 30 % brings in even harmonics that an equal square lacks, for a more nasal
  // tone.
  Oscillator square(Wave::Square, 0.0f, 0.3f);
  Oscillator saw(Wave::Saw, 0.2f);
  SvFilter filter(hz * 4.0f, 1.3f);
  ControlRamp levelRamp;
  ControlRamp pitchRamp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i % kControlBlock == 0) {
      // The cap matters for high notes: at 1200 Hz the opening cutoff would be 12600 Hz and is
      // held at 11000.
      filter.Set(std::min(hz * (2.5f + 8.0f * Decay(Time(i), 0.09f)), 11000.0f), 1.3f);
    }
    const float f = hz * pitchRamp.At(i, [](float t) { return Vibrato(t, 6.0f, 0.006f, 0.15f); });
    const float raw = 0.65f * square.Next(f) + 0.35f * saw.Next(f * 1.004f);
    const float level = levelRamp.At(i, [&](float t) { return env.Level(t, seconds); });
    out[i] = filter.Low(raw) * level * velocity;
  }
  return out;
}

namespace {

// Fills `out` with `seconds` of the drum's samples at the velocity.
template <class Sample>
void RenderDrum(Buffer& out, double seconds, float velocity, Sample&& sample) {
  out.resize(Samples(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Samples are asked for once each and in rising time, because the drums' lambdas carry phase
    // and filter memory from one call to the next.
    out[i] = sample(Time(i)) * velocity;
  }
  FadeEdges(out, 0.001, 0.01);
}

// The drums with a skin: a pitched body and a noise slap.
void DrumSkin(Drum drum, Buffer& out, float velocity, NoiseSource& noise) {
  auto render = [&](double seconds, auto&& sample) { RenderDrum(out, seconds, velocity, sample); };
  switch (drum) {
    case Drum::Kick: {
      float phase = 0.0f;
      render(0.42, [&](float t) {
        const float f = 46.0f + 110.0f * Decay(t, 0.035f);
        // The phase is summed because the pitch changes: the sweep falls from 156 Hz towards 46
        // Hz, and multiplying time by the current frequency would bend the wave wrongly.
        phase += f * kDt;
        const float click = noise.Bipolar() * Decay(t, 0.003f) * 0.5f;
        return FastSin(phase) * Decay(t, 0.16f) + click;
      });
      break;
    }
    case Drum::Snare: {
      OnePoleHighPass hp(1400.0f);
      Oscillator a(Wave::Sine);
      Oscillator b(Wave::Sine);
      render(0.3, [&](float t) {
        const float body = (0.6f * a.Next(190.0f) + 0.4f * b.Next(335.0f)) * Decay(t, 0.05f);
        // The rattle decays half as fast as the body, so the hit ends in noise.
        const float rattle = hp.Process(noise.Bipolar()) * Decay(t, 0.1f);
        return 0.55f * body + 0.8f * rattle;
      });
      break;
    }
    case Drum::TomLow:
    case Drum::TomHigh: {
      // Both toms share one recipe and start 45 % sharp: the low one falls from about 119 Hz to
      // 82, the high one from about 186 to 128.
      const float base = drum == Drum::TomLow ? 82.0f : 128.0f;
      float phase = 0.0f;
      OnePoleLowPass lp(900.0f);
      render(0.45, [&](float t) {
        phase += base * (1.0f + 0.45f * Decay(t, 0.06f)) * kDt;
        return FastSin(phase) * Decay(t, 0.2f) + 0.3f * lp.Process(noise.Bipolar()) * Decay(t, 0.03f);
      });
      break;
    }
    case Drum::FrameDrum: {
      float phase = 0.0f;
      OnePoleLowPass lp(700.0f);
      render(0.55, [&](float t) {
        // A gentler drop than the kick's, from 98 Hz to 68, under a longer ring.
        phase += (68.0f + 30.0f * Decay(t, 0.05f)) * kDt;
        const float skin = FastSin(phase) * Decay(t, 0.26f);
        const float slap = lp.Process(noise.Bipolar()) * Decay(t, 0.04f);
        return 0.9f * skin + 0.8f * slap;
      });
      break;
    }
    // A metal drum leaves the buffer as it is, for DrumMetal to fill.
    default: break;
  }
}

// The metal ones: filtered noise.
void DrumMetal(Drum drum, Buffer& out, float velocity, NoiseSource& noise) {
  auto render = [&](double seconds, auto&& sample) { RenderDrum(out, seconds, velocity, sample); };
  switch (drum) {
    case Drum::HiHat:
    case Drum::OpenHat: {
      // Closed and open hats differ only in decay and length; the noise and its filters are the
      // same.
      const float tau = drum == Drum::HiHat ? 0.025f : 0.16f;
      SvFilter band(9500.0f, 1.2f);
      OnePoleHighPass hp(6000.0f);
      render(drum == Drum::HiHat ? 0.09 : 0.45, [&](float t) {
        // One noise value feeds both filters, so they colour the same hiss instead of layering
        // two.
        const float n = noise.Bipolar();
        return (0.6f * hp.Process(n) + 0.6f * band.Band(n)) * Decay(t, tau);
      });
      break;
    }
    case Drum::Tambourine: {
      SvFilter band(7800.0f, 1.5f);
      render(0.22, [&](float t) {
        // Three jingle bursts a few milliseconds apart.
        const float shake = Decay(t, 0.05f) + 0.6f * Decay(t - 0.012f, 0.05f) * (t > 0.012f ? 1.0f : 0.0f) +
                            0.4f * Decay(t - 0.027f, 0.06f) * (t > 0.027f ? 1.0f : 0.0f);
        // Decay gives 1 before its start, so the later bursts need their time tests in `shake`, or
        // they would sound from the first sample.
        return band.Band(noise.Bipolar()) * shake * 0.7f;
      });
      break;
    }
    case Drum::Crash: {
      OnePoleHighPass hp(3000.0f);
      SvFilter band(6200.0f, 0.8f);
      render(1.6, [&](float t) {
        const float n = noise.Bipolar();
        // A short decay on top of the long one gives the stroke an edge; the two shares add up to
        // 1 at the start.
        return (0.6f * hp.Process(n) + 0.4f * band.Band(n)) * (Decay(t, 0.55f) * 0.8f + 0.2f * Decay(t, 0.05f));
      });
      break;
    }
    default: break;
  }
}

}  // namespace

// The two helpers handle different drums, so one fills the buffer and the other falls through to
// its default. A drum with a case in neither would come back as an empty buffer.
Buffer DrumHit(Drum drum, float velocity, NoiseSource& noise) {
  Buffer out;
  DrumSkin(drum, out, velocity, noise);
  DrumMetal(drum, out, velocity, noise);
  return out;
}

}  // namespace ir::content::synth
