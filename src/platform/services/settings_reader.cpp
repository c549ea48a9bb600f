#include "platform/services/settings_reader.h"

namespace ir::platform {

bool ReadSettingSeconds(const nlohmann::json& value, std::string_view where, std::string_view member, float& out,
                        std::string& error) {
  // The type test comes first because get<double>() throws on a non-number; 0 and 3600 themselves
  // pass.
  if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 3600.0) {
    error = fmt::format("{}: \"{}\" must be a number of seconds from 0 to 3600", where, member);
    return false;
  }
  out = value.get<float>();
  return true;
}

bool ReadSettingFlag(const nlohmann::json& value, std::string_view where, std::string_view member, bool& out,
                     std::string& error) {
  if (!value.is_boolean()) {
    error = fmt::format("{}: \"{}\" must be true or false", where, member);
    return false;
  }
  out = value.get<bool>();
  return true;
}

}  // namespace ir::platform
