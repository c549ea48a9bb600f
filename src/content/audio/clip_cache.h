#pragma once
// The rendered sound clips kept on disk for the build that made them, so a
// later start of the same build reads them (a few milliseconds) instead of
// making them again (most of a second of one core).
//
// File (native byte order; the cache never leaves the machine):
//   "IRSOUNDS", u32 format (1), u32 clip count, u32 id length, id bytes,
//   per clip: u32 name length, name, i32 sample rate, i32 channels,
//             u64 sample count, that many int16 samples;
//   u64 FNV-1a (by 8-byte words) of every field before it.
// A file that is short, long, of another build, or fails its checksum is
// not used, and says why.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace ir::content {

using ClipList = std::vector<std::shared_ptr<const engine::AudioClip>>;

// The cache file of a build in `folder`.
std::filesystem::path ClipCachePath(const std::filesystem::path& folder, const std::string& buildId);

// The clips of the cache at `path`, if it holds `count` clips of `buildId`.
// Nothing and an empty `problem` when there is no such file; nothing and the
// reason when it cannot be used.
std::optional<ClipList> ReadClipCache(const std::filesystem::path& path, const std::string& buildId, std::size_t count,
                                      std::string& problem);

// Writes the cache (through a temporary file renamed over it, so a reader
// never sees half a file) and deletes the caches of other builds beside it.
// Returns the problem, empty on success.
std::string WriteClipCache(const std::filesystem::path& path, const std::string& buildId, const ClipList& clips);

}  // namespace ir::content
