/*
 * Turns the ad settings JSON into an AdManagerSettings, or into an error text and no settings.
 * Loading reads the whole file and passes its path to the parser as the name for error messages;
 * nested records are read by small callbacks given to ReadRecord.
 */
#include "game/ads/ad_manager_settings.h"

#include "game/liveops/json_fields.h"
#include "platform/file_io.h"
#include "platform/json_util.h"

namespace ir::game {

namespace {

using json_fields::Json;

bool ReadEditorAdIds(const Json& o, std::string_view p, AdModuleIds& r, std::string& e) {
  return json_fields::ReadText(o, p, "ironSource", r.ironSource, e) && json_fields::ReadText(o, p, "tappx", r.tappx, e);
}

bool ReadEditorModule(const Json& o, std::string_view p, ModuleForPlatform& r, std::string& e) {
  // The chain stops at the first member that fails, so the error concerns that one and r may be
  // left partly filled.
  return json_fields::ReadEnum(o, p, "platformOrFactor", r.platformOrFactor, 8, e) &&
         json_fields::ReadEnum(o, p, "ModuleToUse", r.ModuleToUse, 2, e) &&
         json_fields::ReadRecord(o, p, "AdIds", r.AdIds, e, ReadEditorAdIds);
}

}  // namespace

AdManagerSettingsResult ParseAdManagerSettings(std::string_view text, std::string_view where) {
  AdManagerSettingsResult result;
  const std::optional<Json> parsed = platform::ParseJsonObject(text, where, result.error);
  if (!parsed) return result;
  // Filled apart from the result and copied there only when both reads succeed, so a failed parse
  // does not hand out half-read settings.
  AdManagerSettings s;
  std::string error;
  if (!json_fields::ReadRecord(*parsed, "", "moduleInfos", s.moduleInfos, error, ReadEditorModule) ||
      !json_fields::ReadEnum(*parsed, "", "bannerPosition", s.bannerPosition, 2, error)) {
    result.error = std::string(where) + ": " + error;
    return result;
  }
  result.settings = s;
  return result;
}

AdManagerSettingsResult LoadAdManagerSettings(const std::string& path) {
  const std::optional<std::string> text = platform::ReadWholeFile(path);
  if (!text) {
    AdManagerSettingsResult result;
    result.error = path + ": cannot be opened";
    return result;
  }
  return ParseAdManagerSettings(*text, path);
}

}  // namespace ir::game
