#pragma once
// Owner of one loaded LiveOps data asset. The constructor loads the asset of
// type TScriptable from the built-in resources: the file
// <resourceDir>/liveops/<GetResourcePath()>.json, written in the same form
// as a remote value (header members and the asset's fields). A file that is
// missing or wrong is logged with its path and what was wrong, and leaves
// Data empty; callers treat an empty asset as "not set up".
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/foundation/services.h"
#include "platform/file_io.h"
#include "platform/json_util.h"

namespace ir::game {

template <class TScriptable>
class DataController {
public:
  explicit DataController(Services& services) : services_(services) { Data = Load(); }
  virtual ~DataController() { Reset(); }
  DataController(const DataController&) = delete;
  DataController& operator=(const DataController&) = delete;

  std::string GetResourcePath() const { return ResourcePath + GetResourceName(); }
  std::string GetResourceName() const { return TScriptable::kResourceName; }
  std::filesystem::path ResourceFile() const {
    return services_.resourceDir / "liveops" / (GetResourcePath() + ".json");
  }

  // Unloads (OnEnd) and forgets the asset.
  void Reset() {
    if (Data) Data->OnEnd();
    Data.reset();
  }

  std::shared_ptr<TScriptable> Data;
  std::string ResourcePath;  // folder prefix inside liveops/, empty by default

protected:
  std::shared_ptr<TScriptable> Load() {
    const std::filesystem::path file = ResourceFile();
    const std::optional<std::string> text = platform::ReadWholeFile(file);
    if (!text) {
      services_.logger.Error(fmt::format("LiveOps asset {}: cannot be opened", file.string()));
      return nullptr;
    }
    std::string parseError;
    const std::optional<nlohmann::json> object =
        platform::ParseJson(*text, "LiveOps asset " + file.string(), parseError);
    if (!object) {
      services_.logger.Error(parseError);
      return nullptr;
    }
    auto asset = std::make_shared<TScriptable>(services_);
    std::string error;
    if (!asset->ReadStoredFields(*object, error)) {
      services_.logger.Error(fmt::format("LiveOps asset {}: {}", file.string(), error));
      return nullptr;
    }
    asset->OnBegin();
    return asset;
  }

  Services& services_;
};

}  // namespace ir::game
