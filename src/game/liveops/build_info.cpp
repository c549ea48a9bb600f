/*
 * Turns the build's JSON description into a BuildInfo, or into an error that names its source.
 * LoadBuildInfo reads the file and passes the text to ParseBuildInfo, which fills a local object
 * and hands it over only after all checks pass, so a result never carries a half-filled info.
 */
#include "game/liveops/build_info.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/file_io.h"
#include "platform/json_util.h"

namespace ir::game {

void BuildInfo::GetInfo(std::string productName, std::string version, std::string engine, std::string engineVer) {
  clientName = std::move(productName);
  clientVersion = std::move(version);
  engineName = std::move(engine);
  engineVersion = std::move(engineVer);
}

BuildInfoResult ParseBuildInfo(const std::string& text, const std::string& where) {
  BuildInfoResult result;
  const std::optional<nlohmann::json> parsed = platform::ParseJsonObject(text, where, result.error);
  if (!parsed) return result;
  const nlohmann::json& root = *parsed;
  BuildInfo info;
  // The table points into the local info, which must therefore stay in place until the loop is
  // done.
  const std::pair<const char*, std::string*> members[] = {{"name", &info.clientName},
                                                          {"version", &info.clientVersion},
                                                          {"engineName", &info.engineName},
                                                          {"engineVersion", &info.engineVersion}};
  for (const auto& [member, target] : members) {
    const auto it = root.find(member);
    // A missing member and one of another type, such as a version given as the number 1.2, end in
    // the same error. An empty text passes this test.
    if (it == root.end() || !it->is_string()) {
      result.error = fmt::format("{}: \"{}\" must be given as a text", where, member);
      return result;
    }
    *target = it->get<std::string>();
  }
  // Parsing here is only a check; the text itself is kept, and ClientVersion() parses it again on
  // each call.
  if (!info.ClientVersion()) {
    result.error =
        fmt::format("{}: \"version\" \"{}\" is not two to four dot-separated integers", where, info.clientVersion);
    return result;
  }
  result.info = std::move(info);
  return result;
}

BuildInfoResult LoadBuildInfo(const std::string& path) {
  const std::optional<std::string> text = platform::ReadWholeFile(path);
  if (!text) {
    BuildInfoResult result;
    result.error = fmt::format("{}: cannot be opened", path);
    return result;
  }
  return ParseBuildInfo(*text, path);
}

}  // namespace ir::game
