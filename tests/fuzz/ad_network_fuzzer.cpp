// Feeds arbitrary text to the reader of --ad-network files (the local ad
// network's settings). Promises: a rejected file has one short line naming
// it; an accepted one has times the scheduler can wait for, and the close
// button of an interstitial never comes after its end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/services/ad_network.h"

namespace {

void Check(bool condition, const char* what) { ir::fuzz::Check(condition, "ad network", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ir::platform;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const AdNetworkSettingsResult result = ParseAdNetworkSettings(text, "fuzz.json");
  if (!result.settings) {
    Check(result.error.starts_with("fuzz.json: "), "an error that does not name the file");
    Check(result.error.size() < 400, "an error longer than a line");
    Check(ir::fuzz::PrintableLine(result.error), "control characters in an error");
    return 0;
  }
  const AdNetworkSettings& s = *result.settings;
  for (float seconds :
       {s.initSeconds, s.loadSeconds, s.interstitialSeconds, s.interstitialCloseSeconds, s.rewardedSeconds}) {
    Check(std::isfinite(seconds) && seconds >= 0 && seconds <= 3600, "a time outside 0..3600 s");
  }
  Check(s.interstitialCloseSeconds <= s.interstitialSeconds, "a close button after the interstitial's end");
  return 0;
}
