/*
 * Converts a float clip to the engine's sample format one sample at a time, carrying its other
 * fields over unchanged.
 */
#include "content/audio/engine_clip.h"

#include <utility>

namespace ir::content {

engine::AudioClip ToEngineClip(const SynthClip& clip) {
  engine::AudioClip out;
  out.name = clip.name;
  out.sampleRate = clip.sampleRate;
  out.channels = clip.channels;
  out.samples.reserve(clip.samples.size());
  for (float level : clip.samples) out.samples.push_back(engine::AudioClip::FromLevel(level));
  out.silentFrames = clip.silentFrames;
  return out;
}

engine::AudioClip ToEngineClip(SynthClip&& clip) {
  // The cast selects the const overload, which does the converting; choosing this one again would
  // recurse without end.
  engine::AudioClip out = ToEngineClip(static_cast<const SynthClip&>(clip));
  clip.samples = {};  // the float samples are not needed once converted
  return out;
}

}  // namespace ir::content
