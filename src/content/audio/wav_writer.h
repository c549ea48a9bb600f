#pragma once

#include <string>

#include "content/audio/sound_clips.h"

namespace ir::content {

// Writes `clip` as a 16-bit PCM RIFF/WAVE file at `path` (samples are clamped to [-1, 1] and
// rounded). Returns false, and leaves no partial file behind, when the clip is malformed (no
// channels, a sample count that is not a whole number of frames, too long for a WAVE file) or the
// file cannot be written; `error`, when given, then receives a message naming the clip and path.
bool WriteWav(const SynthClip& clip, const std::string& path, std::string* error = nullptr);

}  // namespace ir::content
