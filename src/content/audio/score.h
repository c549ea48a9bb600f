#pragma once
// Writing music as a score: notes by name with a start beat and a length in beats, drum lines as
// step patterns, and a loop bus that renders them into a seamlessly looping stereo clip.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "content/audio/dsp.h"
#include "content/audio/instruments.h"
#include "content/audio/reverb.h"
#include "content/audio/sound_clips.h"

namespace ir::content::synth {

// MIDI pitch of a note name such as "C4" (middle C, 60), "F#3" or "Bb2". A bad name does not
// compile when used in a constant expression.
consteval int PitchOf(std::string_view name) {
  if (name.size() < 2 || name.size() > 4) {
    throw "note name must look like C4, F#3 or Bb2";
  }
  int semitone = 0;
  switch (name[0]) {
    case 'C': semitone = 0; break;
    case 'D': semitone = 2; break;
    case 'E': semitone = 4; break;
    case 'F': semitone = 5; break;
    case 'G': semitone = 7; break;
    case 'A': semitone = 9; break;
    case 'B': semitone = 11; break;
    default: throw "note letter must be A to G";
  }
  std::size_t pos = 1;
  if (name[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (name[pos] == 'b') {
    --semitone;
    ++pos;
  }
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') {
    throw "note octave must be one digit 0 to 8";
  }
  return 12 * (name[pos] - '0' + 1) + semitone;
}

// One note of a part: MIDI pitch, start and length in beats, velocity 0..1.
struct Note {
  int pitch;
  double beat;
  double beats;
  float velocity;

  constexpr Note(int midiPitch, double startBeat, double lengthBeats, float vel = 0.8f)
      : pitch(midiPitch), beat(startBeat), beats(lengthBeats), velocity(vel) {}
  consteval Note(const char* name, double startBeat, double lengthBeats, float vel = 0.8f)
      : pitch(PitchOf(name)), beat(startBeat), beats(lengthBeats), velocity(vel) {}
};

// A drum line: one character per sixteenth note — 'X' accent, 'x' stroke, 'o' ghost stroke,
// '.' rest; '|' marks bars for the reader and takes no time. The pattern repeats to fill the loop.
struct DrumLine {
  Drum drum;
  std::string_view steps;
  float gain = 1.0f;
  float pan = 0.0f;
};

// Mixes every note of a part into a mono buffer (a one-shot), a beat lasting `secondsPerBeat`.
void RenderPart(Buffer& dst, std::span<const Note> part, Voice voice, double secondsPerBeat, float gain,
                NoiseSource& noise);

// Stereo mix bus for a looping clip a whole number of beats long. Voices are mixed in at beat
// positions with a pan and a reverb send; whatever sounds past the loop's end (releases, reverb)
// is folded back onto its start, exactly as it would sound when the clip plays on repeat, so the
// loop has no seam and ends on a beat boundary.
class LoopBus {
public:
  // `samplesPerBeat` should be a whole number so every beat starts on a sample.
  LoopBus(std::size_t samplesPerBeat, int beats, float reverbRoom, float reverbDamping, std::uint32_t seed);

  std::size_t BeatToSample(double beat) const;
  // Mixes a mono buffer in at `start` samples: pan −1 (left) .. 1 (right), `send` to the reverb.
  void Add(const Buffer& mono, std::size_t start, float gain, float pan, float send);
  // Plays every note of a part with one voice.
  void Play(std::span<const Note> part, Voice voice, float gain, float pan, float send);
  // Plays drum lines, sixteenth by sixteenth, repeating each pattern over the whole loop.
  void PlayDrums(std::span<const DrumLine> lines, float send);
  // Renders the reverb, folds the tail onto the start, removes DC and normalises to kClipPeak.
  SynthClip Finish(std::string name);
  // The clip Finish would make, by its length only (no samples).
  static SynthClip Silent(std::string name, std::size_t samplesPerBeat, int beats);

private:
  std::size_t samplesPerBeat_;
  std::size_t loopFrames_;
  Buffer left_;
  Buffer right_;
  Buffer send_;
  Reverb reverb_;
  NoiseSource noise_;
};

}  // namespace ir::content::synth
