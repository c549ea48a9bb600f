#pragma once
// The game's 33 sound clips, synthesised at start in the order of the sound player's clip list.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ir::content {

// One synthesised clip: interleaved float samples in [-1, 1] (`channels` 1 or 2) and whether the
// player loops it (the three music clips; each is a whole number of beats long and wraps without
// a seam).
struct SynthClip {
  std::string name;
  int sampleRate = 48000;
  int channels = 1;
  std::vector<float> samples;
  bool loop = false;
  // Set instead of samples for a clip kept only by its length.
  std::size_t silentFrames = 0;

  // Frames (samples per channel) and length in seconds.
  std::size_t Frames() const {
    if (samples.empty()) return silentFrames;
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

// Number of clips in the sound player's list (indices 0..32).
inline constexpr std::size_t kSoundClipCount = 33;
// Peak level every clip is normalised to: -1 dBFS.
inline constexpr float kClipPeak = 0.891f;

enum class ClipSamples { Keep, LengthOnly };

// Makes clip `index` (0 menu music … 32 heart add). Deterministic, and independent of every other
// clip, so clips may be made in any order and on any thread. LengthOnly drops the samples (see below).
SynthClip MakeSoundClip(std::size_t index, ClipSamples samples = ClipSamples::Keep);

// Builds all 33 clips, in list order. Deterministic: two calls give identical samples. LengthOnly (for a game nobody
// hears) keeps only each clip's name, form and length, so the clips hold no memory; the one-shots' lengths come from
// a table and the loops' from their scores, so nothing is synthesised for it.
std::vector<SynthClip> BuildSoundClips(ClipSamples samples = ClipSamples::Keep);
// The same, handing each clip to `take` as soon as it is made (in list order), so a caller that
// converts or stores clips never holds all of them as float samples at once.
void BuildSoundClips(ClipSamples samples, const std::function<void(SynthClip&&)>& take);

}  // namespace ir::content
