#pragma once
// Pieces the stand-in services' settings files share: each is a JSON object
// read from a file named on the command line, and every error names the file
// and the member, so a wrong setting is found without reading code.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/file_io.h"

namespace ir::platform {

// A wait of 0 to 3600 seconds; otherwise `error` says so and false.
bool ReadSettingSeconds(const nlohmann::json& value, std::string_view where, std::string_view member, float& out,
                        std::string& error);
// true or false; otherwise `error` says so and false.
bool ReadSettingFlag(const nlohmann::json& value, std::string_view where, std::string_view member, bool& out,
                     std::string& error);

// The file at `path`, read whole and given to `parse(text, where)` with the
// path as the place errors name; an unreadable file is "PATH: cannot be
// opened" in the result's error.
template <typename Result, typename Parse>
Result LoadSettingsFile(const std::filesystem::path& path, Parse parse) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    Result result;
    result.error = fmt::format("{}: cannot be opened", path.string());
    return result;
  }
  return parse(*text, path.string());
}

}  // namespace ir::platform
