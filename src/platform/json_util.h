#pragma once
// JSON helpers shared by every layer: the compact form used in log lines,
// and reading a data file whose top level is an object.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ir::platform {

// One line, no indentation, members in the value's own order. Text that is
// not valid UTF-8 is written with replacement characters instead of throwing,
// so a log line can never fail.
std::string CompactJson(const nlohmann::json& value);
std::string CompactJson(const nlohmann::ordered_json& value);

// The object `text` holds; otherwise nothing, and `error` says what is wrong,
// starting with `where` (the file's name).
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view where, std::string& error);

}  // namespace ir::platform
