/*
 * Renders scores to audio, either into a plain mono buffer or through a stereo loop bus. On the
 * bus, notes and drum strokes are placed by beat and added to the left, right and mono send
 * buffers, which extend past the loop to hold ringing tails. Finish must come last: it runs the
 * send through the reverb, wraps the tail onto the start, and gives up the buffers.
 */
#include "content/audio/score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ir::content::synth {

namespace {

// Length that voices and reverb may ring past the loop's end before they are folded back.
constexpr double kTailSeconds = 3.0;

}  // namespace

// Renders every note afresh, repeats included, where LoopBus::Play reuses identical ones.
void RenderPart(Buffer& dst, std::span<const Note> part, Voice voice, double secondsPerBeat, float gain,
                NoiseSource& noise) {
  for (const Note& note : part) {
    const Buffer rendered = voice(MidiToHz(static_cast<float>(note.pitch)),
                                  static_cast<float>(note.beats * secondsPerBeat), note.velocity, noise);
    MixInto(dst, rendered, Samples(note.beat * secondsPerBeat), gain);
  }
}

// The initialisers rely on the members' declaration order: loopFrames_ sizes left_, which sizes
// the other two. A beat count below 1 is treated as 1.
LoopBus::LoopBus(std::size_t samplesPerBeat, int beats, float reverbRoom, float reverbDamping, std::uint32_t seed)
    : samplesPerBeat_(samplesPerBeat),
      loopFrames_(samplesPerBeat * static_cast<std::size_t>(std::max(beats, 1))),
      left_(loopFrames_ + Samples(kTailSeconds), 0.0f),
      right_(left_.size(), 0.0f),
      send_(left_.size(), 0.0f),
      reverb_(reverbRoom, reverbDamping),
      noise_(seed) {}

std::size_t LoopBus::BeatToSample(double beat) const {
  return static_cast<std::size_t>(std::llround(std::max(0.0, beat) * static_cast<double>(samplesPerBeat_)));
}

void LoopBus::Add(const Buffer& mono, std::size_t start, float gain, float pan, float send) {
  // Constant-power pan.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
  // The root-two factor makes the centre neutral: pan 0 gives both sides exactly `gain`, and a
  // hard pan gives one side about 1.41 times it.
  const float gl = std::cos(angle) * gain * std::numbers::sqrt2_v<float>;
  const float gr = std::sin(angle) * gain * std::numbers::sqrt2_v<float>;
  // Sound beyond the tail is cut off, and a start past the end adds nothing.
  const std::size_t end = std::min(left_.size(), start + mono.size());
  for (std::size_t i = start; i < end; ++i) {
    const float s = mono[i - start];
    left_[i] += s * gl;
    right_[i] += s * gr;
    // The send ignores pan, as the reverb takes mono input.
    send_[i] += s * gain * send;
  }
}

void LoopBus::Play(std::span<const Note> part, Voice voice, float gain, float pan, float send) {
  const double secondsPerBeat = static_cast<double>(samplesPerBeat_) / kSampleRate;
  // A part repeats the same notes often: each distinct (pitch, length, velocity) is rendered once,
  // the way a sampler would play it.
  std::map<std::tuple<int, double, float>, Buffer> rendered;
  for (const Note& note : part) {
    const auto key = std::make_tuple(note.pitch, note.beats, note.velocity);
    auto it = rendered.find(key);
    if (it == rendered.end()) {
      it = rendered
               .emplace(key, voice(MidiToHz(static_cast<float>(note.pitch)),
                                   static_cast<float>(note.beats * secondsPerBeat), note.velocity, noise_))
               .first;
    }
    Add(it->second, BeatToSample(note.beat), gain, pan, send);
  }
}

void LoopBus::PlayDrums(std::span<const DrumLine> lines, float send) {
  // A beat divisible by four keeps sixteenths on the beat grid: 22500 gives 5625 samples a step
  // and 128 steps in 32 beats.
  const std::size_t stepSamples = samplesPerBeat_ / 4;
  const std::size_t loopSteps = loopFrames_ / stepSamples;
  for (const DrumLine& line : lines) {
    std::string pattern;
    for (char c : line.steps) {
      if (c != '|' && c != ' ') {
        pattern.push_back(c);
      }
    }
    if (pattern.empty()) {
      continue;
    }
    // One stroke per line, played at each step's velocity.
    const Buffer stroke = DrumHit(line.drum, 1.0f, noise_);
    for (std::size_t step = 0; step < loopSteps; ++step) {
      // A 16-character pattern plays eight times in 128 steps, while a 128-character one plays
      // once.
      const char c = pattern[step % pattern.size()];
      const float velocity = c == 'X' ? 1.0f : c == 'x' ? 0.72f : c == 'o' ? 0.42f : 0.0f;
      if (velocity > 0.0f) {
        Add(stroke, step * stepSamples, line.gain * velocity, line.pan, send);
      }
    }
  }
}

// The length uses the same formula as the constructor's loopFrames_, so both forms of a clip
// agree: 22500 by 32 beats is 720000 frames.
SynthClip LoopBus::Silent(std::string name, std::size_t samplesPerBeat, int beats) {
  SynthClip clip;
  clip.name = std::move(name);
  clip.sampleRate = kSampleRate;
  clip.channels = 2;
  clip.loop = true;
  clip.silentFrames = samplesPerBeat * static_cast<std::size_t>(std::max(beats, 1));
  return clip;
}

SynthClip LoopBus::Finish(std::string name) {
  // Runs through the tail as well, so echoes of the last notes are there to be folded.
  for (std::size_t i = 0; i < send_.size(); ++i) {
    const auto [l, r] = reverb_.Process(send_[i]);
    left_[i] += l;
    right_[i] += r;
  }
  // Swapping with an empty buffer releases the memory, which clear() need not do.
  Buffer().swap(send_);
  // The tail past the loop's end folds onto its start, in place: a loop
  // holds several seconds of stereo, and no extra copy of it is needed.
  for (std::size_t i = loopFrames_; i < left_.size(); ++i) {
    // The modulo also covers a loop shorter than its tail, which wraps round several times. Writes
    // land only below loopFrames_, so no source sample is altered before it is read.
    left_[i % loopFrames_] += left_[i];
    right_[i % loopFrames_] += right_[i];
  }
  left_.resize(loopFrames_);
  right_.resize(loopFrames_);
  RemoveDc(left_);
  RemoveDc(right_);
  // One peak for both sides preserves the stereo balance. It is taken after DC removal, which
  // shifts the levels; a silent mix keeps scale 1 and avoids dividing by zero.
  const float peak = std::max(Peak(left_), Peak(right_));
  const float scale = peak > 0.0f ? kClipPeak / peak : 1.0f;

  SynthClip clip;
  clip.name = std::move(name);
  clip.sampleRate = kSampleRate;
  clip.channels = 2;
  clip.loop = true;
  clip.samples.resize(loopFrames_ * 2);
  for (std::size_t i = 0; i < loopFrames_; ++i) {
    clip.samples[2 * i] = left_[i] * scale;
    clip.samples[2 * i + 1] = right_[i] * scale;
  }
  Buffer().swap(left_);
  Buffer().swap(right_);
  return clip;
}

}  // namespace ir::content::synth
