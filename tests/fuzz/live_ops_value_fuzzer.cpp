// Feeds arbitrary text to the three LiveOps data assets as the remote value
// of their key. Promises: nothing throws out of the handler, and a value
// that is refused (an error line) leaves the asset's fields as they were.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "game/foundation/services.h"
#include "game/liveops/live_ops_controllers.h"
#include "platform/log.h"

namespace {

void Check(bool condition, const char* what) { ir::fuzz::Check(condition, "live-ops value", what); }

// Counts the error lines, so a refused value can be told from an applied one.
class ErrorCount : public ir::platform::LogSink {
public:
  void Write(ir::platform::LogLevel level, std::string_view) override {
    if (level >= ir::platform::LogLevel::Error) ++errors;
  }
  int errors = 0;
};

// Built once: loading the assets reads their files.
struct World {
  World() { logger.AddSink(sink); }
  ir::platform::Logger logger;
  std::shared_ptr<ErrorCount> sink = std::make_shared<ErrorCount>();
  ir::game::Services services{logger, ir::fuzz::SourceDir() / "assets"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ir::game;
  static World world;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::shared_ptr<LiveOpsAssets> assets[] = {AdLiveOpsController::Me(world.services),
                                                   AdsModuleSettingLiveOpsController::Me(world.services),
                                                   ForceUpdateLiveOpsController::Me(world.services)};
  for (const auto& asset : assets) {
    Check(asset != nullptr, "a built-in asset did not load");
    // The value addresses this asset when it names the asset's key.
    std::string value = text;
    if (const auto at = value.find("@KEY@"); at != std::string::npos) value.replace(at, 5, asset->Key());
    const auto before = asset->StoredFieldsJson();
    const int errorsBefore = world.sink->errors;
    asset->ApplyRemoteValue(value);
    if (world.sink->errors != errorsBefore)
      Check(asset->StoredFieldsJson() == before, "a refused value changed fields");
  }
  return 0;
}
