#pragma once
// The game's one way to read a whole file and to replace one. Every file the
// game writes in one piece (window settings, the remote-config cache, the
// sound cache, the device id, the messaging token, screenshots) goes through
// WriteFileAtomically: the bytes go to a temporary file beside the target,
// are flushed to the disk, and replace the target in one rename, so a crash
// or a power loss leaves either the old file or the whole new one, never a
// part. Streams written line by line (logs, traces) are not whole files and
// do not use it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ir::platform {

// The file's bytes, or nothing when it cannot be opened or read. Callers word
// their own message with the path.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` by `bytes`, making missing parent folders. Returns an empty
// text on success, otherwise what failed, naming the file and the system's
// reason; the old file is then untouched and no temporary file is left.
// Two writers of one file (two threads, two processes) each use a temporary
// file of their own; the last rename wins.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace ir::platform
