#include "platform/json_util.h"

#include <fmt/format.h>

namespace ir::platform {

std::string CompactJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CompactJson(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view where, std::string& error) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = fmt::format("{}: not valid JSON: {}", where, e.what());
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = fmt::format("{}: the top level must be a JSON object", where);
    return std::nullopt;
  }
  return root;
}

}  // namespace ir::platform
