#pragma once
// Reading a whole data file (a balance sheet, an asset, a settings file) into
// memory, byte for byte. Callers word their own error with the path, so a
// file that cannot be opened is only reported as missing here.
#include <filesystem>
#include <optional>
#include <string>

namespace ir::platform {

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace ir::platform
