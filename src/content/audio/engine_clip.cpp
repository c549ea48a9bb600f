#include "content/audio/engine_clip.h"

#include <utility>

namespace ir::content {

engine::AudioClip ToEngineClip(const SynthClip& clip) {
  engine::AudioClip out;
  out.name = clip.name;
  out.sampleRate = clip.sampleRate;
  out.channels = clip.channels;
  out.samples = clip.samples;
  out.silentFrames = clip.silentFrames;
  return out;
}

engine::AudioClip ToEngineClip(SynthClip&& clip) {
  engine::AudioClip out;
  out.name = std::move(clip.name);
  out.sampleRate = clip.sampleRate;
  out.channels = clip.channels;
  out.samples = std::move(clip.samples);
  out.silentFrames = clip.silentFrames;
  return out;
}

}  // namespace ir::content
