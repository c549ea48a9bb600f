#pragma once
// Secrets and identities of the build, read from assets/build_settings.json
// and overridable by environment variables. Never logged.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ir::platform {

struct BuildSettings {
  std::string sealingPassword;  // 11 characters
  std::string sealingSalt;      // 17 characters
  std::string sealingVector;    // exactly 16 characters
  uint32_t scrambleMask = 0;    // bit 31 clear
  std::string analyticsKey;     // 20 upper-case letters and digits
  std::string storePageUrl;
  std::array<std::string, 3> leaderboardIds;
  std::string supportMail;         // optional: the feedback mail's address
  std::vector<std::string> links;  // optional: addresses of the link controls
  std::string feedbackSubject;     // optional: added to the feedback mail's subject
  std::string installReferrer;     // optional: the install referrer, "key=value&key=value"
  // Optional: the cloud leaderboard's application key and secret key, 64
  // hexadecimal characters each (IR_CLOUD_API_KEY, IR_CLOUD_SECRET_KEY).
  std::string cloudApiKey;
  std::string cloudSecretKey;
};

struct BuildSettingsResult {
  std::optional<BuildSettings> settings;
  std::string error;  // what was wrong and where, without any secret value
};

// `getenv` is injectable for tests; environment names are
// IR_SEALING_PASSWORD, IR_SEALING_SALT, IR_SEALING_VECTOR, IR_SCRAMBLE_MASK,
// IR_ANALYTICS_KEY, IR_STORE_PAGE_URL.
BuildSettingsResult LoadBuildSettings(const std::string& path,
                                      const std::function<std::optional<std::string>(const char*)>& getenv);
BuildSettingsResult LoadBuildSettings(const std::string& path);

}  // namespace ir::platform
