#pragma once
// The runtime permissions the game asks for, and the phone side's answers
// (permission:result messages) turned into the stored granted and never-ask
// flags. On the desktop nobody is asked: a request is granted at once and
// answered through the same callbacks a phone's answer takes. One per
// process (kept across scene loads); the main thread calls it.
#include <functional>
#include <string>

namespace ir::platform {
class Logger;
class PreferenceStore;
}  // namespace ir::platform

namespace ir::game {

enum class KestrelAndroidPermission { WRITE_EXTERNAL_STORAGE = 0, READ_PHONE_STATE = 1, ACCESS_FINE_LOCATION = 2 };

class KestrelPermissionGranter {
public:
  static constexpr const char* kObjectName = "KestrelPermissionGranter";

  // `showPopup` shows the preloader's permission popup (may be empty).
  KestrelPermissionGranter(platform::PreferenceStore& prefs, platform::Logger& log, std::function<void()> showPopup);

  bool initialized = false;
  bool showPermissionPopup = false;
  std::string status;

  void initialize() { initialized = true; }
  // Asks for `permission`; the desktop grants it at once.
  void GrantPermission(KestrelAndroidPermission permission);
  // Asks for the state of `permission`; the desktop answers "granted".
  void GrantPermissionStatus(KestrelAndroidPermission permission);

  // The phone side's answers, "PERMISSION:RESULT" (or
  // "ALREADY_GRANTED:PERMISSION_GRANTED:PERMISSION").
  void permissionRequestCallbackInternal(const std::string& message);
  void permissionRequestStatusCallbackInternal(const std::string& message);

  static const char* PermissionName(KestrelAndroidPermission permission);

private:
  void SetFlag(const char* key, int value);

  platform::PreferenceStore& prefs_;
  platform::Logger& log_;
  std::function<void()> showPopup_;
};

}  // namespace ir::game
