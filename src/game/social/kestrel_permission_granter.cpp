/*
 * Parses colon-separated permission answers and stores them as granted and never-ask flags in the
 * preferences. The Grant methods build a "granted" message and pass it to the matching callback,
 * so both sources share one parser. The request callback raises showPermissionPopup for others to
 * read, while the status callback calls showPopup_ itself.
 */
#include "game/social/kestrel_permission_granter.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace ir::game {

namespace {

struct PermissionKeys {
  const char* name;
  const char* granted;
  const char* neverAsk;
};

// The rows must follow the values of KestrelAndroidPermission, because PermissionName uses the
// value as an index: READ_PHONE_STATE is 1 and picks the second row.
constexpr std::array<PermissionKeys, 3> kPermissions{{
    {"WRITE_EXTERNAL_STORAGE", "isGrantedWriteExternalStoragePermission", "isNeverAskWriteExternalStoragePermission"},
    {"READ_PHONE_STATE", "isGrantedReadPhoneStatePermission", "isNeverAskReadPhoneStatePermission"},
    {"ACCESS_FINE_LOCATION", "isGrantedAccessFineLocationPermission", "isNeverAskAccessFineLocationPermission"},
}};

std::optional<PermissionKeys> KeysOf(const std::string& name) {
  for (const PermissionKeys& keys : kPermissions)
    if (name == keys.name) return keys;
  return std::nullopt;
}

// Keeps empty parts and returns at least one: "A:B" gives "A" and "B", "A:" gives "A" and "", and
// "" gives a single empty part. Callers therefore check the count before reading parts[1].
std::vector<std::string> SplitAtColons(const std::string& message) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto colon = message.find(':', start);
    parts.push_back(message.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

}  // namespace

KestrelPermissionGranter::KestrelPermissionGranter(platform::PreferenceStore& prefs, platform::Logger& log,
                                                   std::function<void()> showPopup)
    : prefs_(prefs), log_(log), showPopup_(std::move(showPopup)) {
  log_.Debug("KestrelPermissionGranter Awake Method Called");
}

const char* KestrelPermissionGranter::PermissionName(KestrelAndroidPermission permission) {
  return kPermissions[static_cast<std::size_t>(permission)].name;
}

void KestrelPermissionGranter::SetFlag(const char* key, int value) { prefs_.SetInt(key, value); }

void KestrelPermissionGranter::GrantPermission(KestrelAndroidPermission permission) {
  permissionRequestCallbackInternal(std::string(PermissionName(permission)) + ":PERMISSION_GRANTED");
}

void KestrelPermissionGranter::GrantPermissionStatus(KestrelAndroidPermission permission) {
  permissionRequestStatusCallbackInternal(std::string(PermissionName(permission)) + ":PERMISSION_GRANTED");
}

void KestrelPermissionGranter::permissionRequestCallbackInternal(const std::string& message) {
  const std::vector<std::string> parts = SplitAtColons(message);
  if (parts.size() < 2) return;
  const std::string& first = parts[0];
  const std::string& result = parts[1];
  if (const auto keys = KeysOf(first)) {
    if (result == "PERMISSION_GRANTED") {
      SetFlag(keys->granted, 1);
    } else if (result == "PERMISSION_DENIED") {
      SetFlag(keys->granted, 0);
    } else if (result == "PERMISSION_DONT_ASK_DENIED") {
      // Only the never-ask flag changes; the granted flag and status keep their earlier values.
      SetFlag(keys->neverAsk, 1);
    } else {
      return;
    }
    // Joined without the colon, as in "READ_PHONE_STATEPERMISSION_DENIED", whereas the status
    // callback stores the message whole.
    if (result != "PERMISSION_DONT_ASK_DENIED") status = first + result;
    // Any recognised result for the location permission raises this, even a denial; unknown
    // results have already returned.
    if (first == "ACCESS_FINE_LOCATION") showPermissionPopup = true;
  } else if (first == "ALREADY_GRANTED" && result == "PERMISSION_GRANTED" && parts.size() >= 3) {
    // Here the permission's name is the third part, and an existing grant also clears its
    // never-ask flag.
    if (const auto named = KeysOf(parts[2])) {
      SetFlag(named->granted, 1);
      SetFlag(named->neverAsk, 0);
    }
  } else if (first == "LOWEST_VERSION" && result == "PERMISSION_GRANTED") {
    for (const PermissionKeys& each : kPermissions) SetFlag(each.granted, 1);
  } else if (first == "ERROR" && result == "PERMISSION_DENIED") {
    showPermissionPopup = true;
  }
}

void KestrelPermissionGranter::permissionRequestStatusCallbackInternal(const std::string& message) {
  // Stored before any check, so even a malformed message shows up in status.
  status = message;
  const std::vector<std::string> parts = SplitAtColons(message);
  if (parts.size() < 2) return;
  const auto keys = KeysOf(parts[0]);
  if (!keys) return;
  const std::string& result = parts[1];
  if (result == "PERMISSION_GRANTED") {
    SetFlag(keys->granted, 1);
  } else if (result == "PERMISSION_DENIED") {
    SetFlag(keys->granted, 0);
    if (showPopup_) showPopup_();
  } else if (result == "PERMISSION_BLOCKED") {
    SetFlag(keys->granted, 0);
    // A blocked permission brings up the popup only while its never-ask flag is not 1; a missing
    // flag reads as 0 and still shows it. A plain denial above does not look at that flag.
    if (prefs_.GetInt(keys->neverAsk, 0) != 1 && showPopup_) showPopup_();
  }
}

}  // namespace ir::game
