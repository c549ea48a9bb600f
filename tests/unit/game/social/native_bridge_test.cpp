// The desktop side of the native bridge: the share's clipboard and toast,
// the pictures, the install referrer, the permission answers and the TV check.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/analytics/analytics_context.h"
#include "game/social/android_native.h"
#include "game/social/kestrel_permission_granter.h"
#include "game/social/tv_check.h"
#include "platform/desktop_sides.h"
#include "platform/device_info.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/toasts.h"
#include "platform/trace.h"

namespace ir::game {
namespace {

// Checks AndroidNative, KestrelPermissionGranter and TVCheck against in-memory and fake platform
// parts. BridgeRig wires an AndroidNative to a trace, toasts, a captured log and two switches,
// clipboardBroken and canCapture, that are read at the time of use, so a test can turn a success
// into a failure halfway through. Shares and pictures are judged by the toast the player sees and
// by the error in the log. The permission tests feed answer messages in as text and read the
// stored flags back.
struct BridgeTrace : platform::Trace {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void Event(std::string_view type, const nlohmann::json& fields) override { events.emplace_back(type, fields); }
  bool Enabled() const override { return true; }
};

// The returned text is the error; the share test expects to find it in the log.
class RefusingClipboard : public platform::Clipboard {
public:
  std::string SetText(const std::string&) override { return "no owner for the selection"; }
};

// Writes nothing; answers each picture with the error it is given.
class FakePictureTaker : public platform::ScreenCapture {
public:
  // Left unset, the picture succeeds; a text put here is handed to done as the error.
  std::string answer;
  std::vector<std::filesystem::path> asked;
  // Calls done before returning, so the toast is already there when OpenGallery comes back and the
  // tests need no waiting.
  void Capture(const std::filesystem::path& path, std::function<void(const std::string&)> done) override {
    asked.push_back(path);
    done(answer);
  }
};

struct BridgeRig {
  BridgeTrace trace;
  platform::Toasts toasts{trace};
  platform::Logger log;
  std::shared_ptr<platform::CaptureSink> lines = std::make_shared<platform::CaptureSink>();
  platform::MemoryClipboard memory;
  RefusingClipboard broken;
  bool clipboardBroken = false;
  FakePictureTaker capture;
  bool canCapture = true;
  AnalyticsLiveValues analytics;
  // Declared last because its constructor takes references to the members above, and members are
  // built in the order of their declaration.
  AndroidNative native;

  // The default folder is just a path to compare with, since the fake picture taker writes
  // nothing. The lambdas capture this, so a rig has to stay where it was built; a copy's lambdas
  // would still use the first rig.
  explicit BridgeRig(std::string referrer = {}, std::filesystem::path screenshots = "/tmp/ir-data/screenshots")
      : native(AndroidNativeParts{toasts, trace, log,
                                  [this]() -> platform::Clipboard& {
                                    if (clipboardBroken) return broken;
                                    return memory;
                                  },
                                  [this]() -> platform::ScreenCapture* { return canCapture ? &capture : nullptr; },
                                  std::move(screenshots), std::move(referrer), &analytics}) {
    // The sink joins after native is built, so lines logged during that construction are not
    // captured.
    log.AddSink(lines);
  }
  // Gives an empty text when no toast is up, so a missing toast fails the comparison instead of
  // dereferencing null.
  std::string Toast() const { return toasts.current() ? toasts.current()->text : ""; }
};

TEST(AndroidNative, ShareTextPutsTheMessageOnTheClipboardAndSaysSo) {
  BridgeRig b;
  b.native.ShareText("Have you played Iron Rampart?", "My high score is 7.\nhttps://store.example", "Iron Rampart");
  // The subject and the title are left out: the clipboard gets the message alone, line break
  // included.
  EXPECT_EQ(b.memory.text(), "My high score is 7.\nhttps://store.example");
  EXPECT_EQ(b.Toast(), AndroidNative::kShareToast);
  ASSERT_FALSE(b.trace.events.empty());
  EXPECT_EQ(b.trace.events.front().first, "clipboard");
  EXPECT_EQ(b.trace.events.front().second["text"], "My high score is 7.\nhttps://store.example");

  b.clipboardBroken = true;  // a failure is told, never reported as a share
  b.native.ShareText("s", "again", "t");
  EXPECT_EQ(b.Toast(), "Sharing failed: the clipboard is not available");
  // The technical reason goes to the log, while the toast uses words meant for the player.
  EXPECT_TRUE(b.lines->Contains("no owner for the selection"));
}

TEST(AndroidNative, GallerySavesAPictureIntoScreenshotsAndSaysWhere) {
  BridgeRig b;
  b.native.OpenGallery();
  ASSERT_EQ(b.capture.asked.size(), 1u);
  // The file name is AndroidNative's own choice, so the test fixes the folder alone and takes the
  // name from the recorded path.
  EXPECT_EQ(b.capture.asked[0].parent_path(), "/tmp/ir-data/screenshots");
  EXPECT_EQ(b.Toast(), "Screenshot saved to " + b.capture.asked[0].string());

  b.capture.answer = "the disk is full";
  b.native.OpenGallery();
  EXPECT_EQ(b.Toast(), "The screenshot could not be saved");
  EXPECT_TRUE(b.lines->Contains("the disk is full"));

  // The provider now returns nullptr. A missing ScreenCapture must end in the same toast as a
  // failed picture, not in a call through null.
  b.canCapture = false;
  b.native.OpenGallery();
  EXPECT_EQ(b.Toast(), "The screenshot could not be saved");

  // Without a folder the refusal comes before the capture, so no path is asked for and the toast
  // gives the reason.
  BridgeRig noFolder({}, {});
  noFolder.native.OpenGallery();
  EXPECT_TRUE(noFolder.capture.asked.empty());
  EXPECT_EQ(noFolder.Toast(), "No picture saved: this run has no data folder");
}

TEST(AndroidNative, ReferrerGivesSourceAndMedium) {
  struct Case {
    std::string referrer, source, medium;
  };
  // The text splits at & into key=value pairs. In the second case utm_term is ignored, leaving a
  // and b; a missing medium stays empty, and pieces without an equals sign are skipped.
  for (const Case& c : std::vector<Case>{{"utm_source=desktop&utm_medium=direct", "desktop", "direct"},
                                         {"utm_source=a&utm_medium=b&utm_term=c", "a", "b"},
                                         {"utm_source=only", "only", ""},
                                         {"", "", ""},
                                         {"noequals&nor", "", ""}}) {
    SCOPED_TRACE(c.referrer);
    BridgeRig b(c.referrer);
    // An old value must not survive a referrer that names no source, so the field starts filled
    // and the last two cases expect it emptied.
    b.native.acquisitionSource = "stale";
    b.native.SendReferrerData();
    EXPECT_EQ(b.native.acquisitionSource, c.source);
    EXPECT_EQ(b.native.medium, c.medium);
    // The same pair must reach the analytics values, which are a separate object from the bridge's
    // own fields.
    EXPECT_EQ(b.analytics.acquisitionSource, c.source);
    EXPECT_EQ(b.analytics.medium, c.medium);
  }
}

TEST(AndroidNative, GoogleAccountCheckIsFalseUntilOneIsSet) {
  BridgeRig b;
  EXPECT_FALSE(b.native.IsGoogleAccountAdded());
  b.native.SetGoogleAccountCheck([] { return true; });
  EXPECT_TRUE(b.native.IsGoogleAccountAdded());
}

TEST(KestrelPermissionGranter, AnswersSetTheStoredFlags) {
  struct Case {
    std::string message;
    std::vector<std::pair<std::string, int>> keys;  // -1: absent
    bool popupFlag;
  };
  // A message is normally permission:answer. Granted stores 1 and denied 0 under the isGranted
  // key, while don't-ask sets the isNeverAsk key instead. ALREADY_GRANTED carries the permission
  // in third place and also clears its never-ask flag; LOWEST_VERSION grants three permissions at
  // once. Unknown answers write nothing.
  const std::vector<Case> cases = {
      {"READ_PHONE_STATE:PERMISSION_GRANTED", {{"isGrantedReadPhoneStatePermission", 1}}, false},
      {"WRITE_EXTERNAL_STORAGE:PERMISSION_DENIED", {{"isGrantedWriteExternalStoragePermission", 0}}, false},
      {"READ_PHONE_STATE:PERMISSION_DONT_ASK_DENIED", {{"isNeverAskReadPhoneStatePermission", 1}}, false},
      {"ACCESS_FINE_LOCATION:PERMISSION_GRANTED", {{"isGrantedAccessFineLocationPermission", 1}}, true},
      {"ALREADY_GRANTED:PERMISSION_GRANTED:READ_PHONE_STATE",
       {{"isGrantedReadPhoneStatePermission", 1}, {"isNeverAskReadPhoneStatePermission", 0}},
       false},
      {"LOWEST_VERSION:PERMISSION_GRANTED",
       {{"isGrantedWriteExternalStoragePermission", 1},
        {"isGrantedReadPhoneStatePermission", 1},
        {"isGrantedAccessFineLocationPermission", 1}},
       false},
      {"ERROR:PERMISSION_DENIED", {{"isGrantedReadPhoneStatePermission", -1}}, true},
      {"READ_PHONE_STATE:SOMETHING_ELSE", {{"isGrantedReadPhoneStatePermission", -1}}, false},
      {"garbage", {{"isGrantedReadPhoneStatePermission", -1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new store for each message, so an absent key cannot be left over from an earlier case.
    platform::MemoryPreferenceStore prefs;
    platform::Logger log;
    // The popup callback is null here: this path reports through showPermissionPopup, and the
    // callback is tested separately below.
    KestrelPermissionGranter granter(prefs, log, nullptr);
    granter.permissionRequestCallbackInternal(c.message);
    for (const auto& [key, value] : c.keys) {
      // Asks HasKey because reading with the fallback -1 could not tell an absent key from a
      // stored -1.
      if (value < 0)
        EXPECT_FALSE(prefs.HasKey(key)) << key;
      else
        EXPECT_EQ(prefs.GetInt(key, -1), value) << key;
    }
    EXPECT_EQ(granter.showPermissionPopup, c.popupFlag);
  }
}

TEST(KestrelPermissionGranter, DesktopGrantsAtOnceAndStatusAnswersShowThePopup) {
  platform::MemoryPreferenceStore prefs;
  platform::Logger log;
  int popups = 0;
  KestrelPermissionGranter granter(prefs, log, [&popups] { ++popups; });
  granter.GrantPermission(KestrelAndroidPermission::WRITE_EXTERNAL_STORAGE);
  EXPECT_EQ(prefs.GetInt("isGrantedWriteExternalStoragePermission"), 1);
  // Here the permission and the answer are joined without a colon, unlike the messages that the
  // callbacks receive.
  EXPECT_EQ(granter.status, "WRITE_EXTERNAL_STORAGEPERMISSION_GRANTED");
  granter.GrantPermissionStatus(KestrelAndroidPermission::READ_PHONE_STATE);
  EXPECT_EQ(prefs.GetInt("isGrantedReadPhoneStatePermission"), 1);
  EXPECT_EQ(popups, 0);

  granter.permissionRequestStatusCallbackInternal("READ_PHONE_STATE:PERMISSION_DENIED");
  EXPECT_EQ(prefs.GetInt("isGrantedReadPhoneStatePermission", -1), 0);
  EXPECT_EQ(popups, 1);
  // Blocked shows the popup as long as the never-ask flag is not set; the next step sets it and
  // the count stays at 2.
  granter.permissionRequestStatusCallbackInternal("READ_PHONE_STATE:PERMISSION_BLOCKED");
  EXPECT_EQ(popups, 2);
  prefs.SetInt("isNeverAskReadPhoneStatePermission", 1);  // blocked for good: no popup
  granter.permissionRequestStatusCallbackInternal("READ_PHONE_STATE:PERMISSION_BLOCKED");
  EXPECT_EQ(popups, 2);
  // The message is recorded even when the popup is held back.
  EXPECT_EQ(granter.status, "READ_PHONE_STATE:PERMISSION_BLOCKED");
}

// tvCheckState goes from -1 (not asked) to 1 or 0. The device changes its answer halfway: a plain
// call returns the kept 1, while a forced one asks again and replaces it with 0.
TEST(TVCheck, KeepsItsAnswerUnlessForced) {
  platform::FakeDeviceInfo device;
  device.SetTv(true);
  TVCheck check(device);
  EXPECT_EQ(check.tvCheckState, -1);
  EXPECT_TRUE(check.IsTv());
  EXPECT_EQ(check.tvCheckState, 1);
  device.SetTv(false);
  EXPECT_TRUE(check.IsTv()) << "a known answer is kept";
  EXPECT_FALSE(check.IsTv(true));
  EXPECT_EQ(check.tvCheckState, 0);
}

}  // namespace
}  // namespace ir::game
