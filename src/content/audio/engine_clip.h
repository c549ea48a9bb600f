#pragma once
// Hands synthesised clips to the engine's audio model.

#include "content/audio/sound_clips.h"
#include "engine/audio.h"

namespace ir::content {

// The engine clip with the same name, rate, channels and samples (as 16-bit PCM). Looping is a
// property of the engine's audio source, not of its clip: whoever plays a clip with `loop` set
// loops its source.
engine::AudioClip ToEngineClip(const SynthClip& clip);
// The same, releasing the float samples of `clip` once they are converted.
engine::AudioClip ToEngineClip(SynthClip&& clip);

}  // namespace ir::content
