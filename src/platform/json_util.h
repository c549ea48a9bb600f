#pragma once
// JSON helpers shared by every layer: the compact form used in log lines.
#include <string>

#include <nlohmann/json.hpp>

namespace ir::platform {

// One line, no indentation, members in the value's own order. Text that is
// not valid UTF-8 is written with replacement characters instead of throwing,
// so a log line can never fail.
std::string CompactJson(const nlohmann::json& value);
std::string CompactJson(const nlohmann::ordered_json& value);

}  // namespace ir::platform
