// Feeds arbitrary text to the reader of --remote-config files (the local
// remote-configuration service's settings and served values). Promises: a
// rejected file has a one-line message naming it; an accepted one has
// latencies the scheduler can wait for, and every served value answers the
// typed reads without throwing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/services/remote_config.h"

namespace {

void Check(bool condition, const char* what) { ir::fuzz::Check(condition, "remote config", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ir::platform;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LocalServicesSettingsResult result = ParseLocalServicesSettings(text, "fuzz.json");
  if (!result.settings) {
    Check(result.error.starts_with("fuzz.json: "), "an error that does not name the file");
    Check(result.error.size() < 400, "an error longer than a line");
    return 0;
  }
  const LocalServicesSettings& s = *result.settings;
  for (float seconds : {s.dependencyCheckSeconds, s.remoteConfig.setDefaultsLatencySeconds,
                        s.remoteConfig.fetchLatencySeconds, s.remoteConfig.activateLatencySeconds}) {
    Check(std::isfinite(seconds) && seconds >= 0 && seconds <= 60, "a latency outside 0..60 s");
  }
  for (const auto& [key, value] : s.remoteConfig.values) {
    Check(!key.empty(), "an empty key");
    const RemoteConfigValue served(value, ValueSource::RemoteValue);
    (void)served.StringValue();
    (void)served.LongValue();
    const auto number = served.DoubleValue();
    if (number.value) Check(std::isfinite(*number.value), "a number that is not finite");
    (void)served.BooleanValue();
    (void)served.ByteArrayValue();
  }
  return 0;
}
