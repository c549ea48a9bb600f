/*
 * Checks version parsing and ordering, the decision whether a forced update blocks the player, and
 * the reading of the build information. Tests write settings straight into the fields of the
 * live-ops asset held by the fixture's Services, build a controller on the same Services, and
 * trigger it by a bus signal or a direct call. Outcomes are read from the recording popup, the
 * recording URL opener and the captured log. The finish signal travels through the main-thread
 * queue, so it reaches a subscriber only where a test drains that queue.
 */
#include <gtest/gtest.h>

#include "game/foundation/signal_manager.h"
#include "game/liveops/force_update_controller.h"
#include "game/liveops/live_ops_controllers.h"
#include "liveops_fixture.h"

namespace ir::game::testing {
namespace {

TEST(VersionTest, ParsesTwoToFourComponentsAndOrdersMissingBelowZero) {
  // Rejected are too few or too many components, empty ones, letters, signs and blanks at either
  // end. 99999999999 consists of digits only but does not fit into 32 bits.
  for (const char* bad :
       {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "1.a", "v1.2", "1.-2", " 1.2", "1.2 ", "99999999999.1"}) {
    EXPECT_FALSE(Version::Parse(bad)) << bad;
  }
  // Dereferences the result unchecked, so it may only be given texts that parse.
  const auto v = [](const char* t) { return *Version::Parse(t); };
  EXPECT_EQ(v("1.4.2.7").ToString(), "1.4.2.7");
  // A missing component is not the same as zero: 1.4 sorts below 1.4.0. The "1.2 vs 1.2.0" row of
  // the decision table rests on this rule.
  EXPECT_LT(v("1.4"), v("1.4.0"));
  EXPECT_LT(v("1.4.0"), v("1.4.1"));
  // Components compare as numbers, 9 < 10; a text comparison would put 1.10 first.
  EXPECT_LT(v("1.9"), v("1.10"));
  EXPECT_EQ(v("01.2"), v("1.2"));
  EXPECT_GT(v("2.0"), v("1.99.99.99"));
}

// Keeps a copy of each entry it is asked to show, so a test can count the calls and inspect the
// entry afterwards.
class RecordingPopup : public IForceUpdatePopup {
public:
  void ShowForceUpdateWindow(const ForceUpdateInfo& info) override { shown.push_back(info); }
  std::vector<ForceUpdateInfo> shown;
};

class ForceUpdateTest : public ::testing::Test {
protected:
  ForceUpdateTest() { logger.AddSink(capture); }

  // The controller gets a pointer to the fixture's popup, so it must not outlive the fixture;
  // tests hold it in a local variable. The tv flag is captured by value and answers the
  // controller's question about the device type.
  std::unique_ptr<ForceUpdateController> MakeController(const std::string& buildVersion, bool tv) {
    BuildInfo build;
    build.GetInfo("Iron Rampart", buildVersion, "engine", "1");
    return std::make_unique<ForceUpdateController>(
        services, build, [tv] { return tv; }, opener, &popup);
  }

  // Returns the one asset that the controller also reads, so a write here is seen by the next
  // check. It dereferences the result, so the built-in file must have loaded.
  ForceUpdateLiveOps& Settings() { return *ForceUpdateLiveOpsController::Me(services); }
  // Looks for the log line because the finish signal itself comes later, through the main-thread
  // queue.
  bool Passed() const { return capture->Contains("[ForceUpdateController] - PassForceUpdate(). Firing signal"); }

  // Must be declared before services, which is constructed from it and is destroyed first.
  ir::platform::Logger logger;
  std::shared_ptr<ir::platform::CaptureSink> capture = std::make_shared<ir::platform::CaptureSink>();
  Services services{logger, AssetsDir()};
  ir::platform::RecordingUrlOpener opener;
  RecordingPopup popup;
};

TEST_F(ForceUpdateTest, DecisionTable) {
  struct Case {
    const char* name;
    bool master;
    ForceUpdateInfo phone, tv;
    const char* build;
    bool isTv;
    bool popup;
  };
  const ForceUpdateInfo off{false, "1.0", "https://store.example/off"};
  const ForceUpdateInfo huge{true, "99.0", "https://store.example/phone"};
  const ForceUpdateInfo v13{true, "1.3", "https://store.example/phone"};
  // Against build 1.2.0 this entry passes, since only a strictly newer version blocks; against
  // build 1.2 it blocks, because 1.2 < 1.2.0.
  const ForceUpdateInfo v120{true, "1.2.0", "https://store.example/phone"};
  const Case cases[] = {
      {"master off", false, huge, huge, "1.2.0", false, false},
      {"1.3 over 1.2.0", true, v13, off, "1.2.0", false, true},
      {"equal versions pass", true, v120, off, "1.2.0", false, false},
      {"TV ignores an active phone entry", true, huge, off, "1.2.0", true, false},
      {"TV uses the TV entry", true, off, v13, "1.2.0", true, true},
      {"1.2 vs 1.2.0", true, v120, off, "1.2", false, true},
      {"inactive entry passes", true, off, huge, "1.2.0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Log and popup are shared by all rows: a pass line left over from an earlier row would make
    // Passed() true for a row that shows the popup.
    capture->Clear();
    popup.shown.clear();
    Settings().fields.isActive = c.master;
    Settings().fields.androidPhone = c.phone;
    Settings().fields.androidTv = c.tv;
    // A new controller per row starts without a shown popup. It has to exist before the signal is
    // fired, since its own subscription runs the check.
    auto controller = MakeController(c.build, c.isTv);
    SignalManager::Me(services).Fire(LiveOpsDataActivated{{"force_update_liveops"}});
    EXPECT_EQ(controller->IsPopupShown(), c.popup);
    EXPECT_EQ(popup.shown.size(), c.popup ? 1u : 0u);
    EXPECT_EQ(Passed(), !c.popup);  // the finish signal is fired exactly when no popup shows
  }
}

TEST_F(ForceUpdateTest, PopupPathLogsAndButtonOpensTheStore) {
  Settings().fields.isActive = true;
  Settings().fields.androidPhone = {true, "1.3", "https://store.example/iron-rampart"};
  auto controller = MakeController("1.2.0", false);
  // Calling the handlers directly keeps the other bus subscribers out of the log, which is
  // compared line by line below.
  controller->OnFirebaseInit(FirebaseInitSignal{true, "Available"});
  controller->OnLiveOpsDataActivated(LiveOpsDataActivated{});
  const std::vector<std::string> expected = {
      "[ForceUpdateController] - Firebase Inits: True.",
      "[ForceUpdateController] - LiveOps Data Fetched, Will check for force update",
      "[ForceUpdateController] - Checking Overall Force Update.",
      "[ForceUpdateController] - Trying to get specific Force Update Settings.",
      "[ForceUpdateController] - Getting Platform/factor specific Force Update Settings.",
      "[ForceUpdateController] - Getting Android Phone/TV specific Force Update Settings.",
      R"([ForceUpdateController] - Force Update info {"isActive":true,"version":"1.3","storeUrl":"https://store.example/iron-rampart"})",
      "[ForceUpdateController] - Force Update Info Available. Live Ops Info: `1.3` with Build Info `1.2.0`",
      "[ForceUpdateController] - Force Update Condition matched, Showing Force Update Popup.",
      "[ForceUpdateController] - ShowForceUpdateWindow()",
  };
  EXPECT_EQ(capture->Lines(), expected);
  ASSERT_EQ(popup.shown.size(), 1u);
  EXPECT_EQ(popup.shown[0].storeUrl, "https://store.example/iron-rampart");
  controller->OnUpdateButtonClick();
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://store.example/iron-rampart"}));
}

TEST_F(ForceUpdateTest, ButtonDoesNothingWhileTheEntryIsInactive) {
  Settings().fields.isActive = true;
  // The version 9.0 is newer than the build, so the inactive flag alone keeps the store closed.
  Settings().fields.androidPhone = {false, "9.0", "https://store.example/x"};
  auto controller = MakeController("1.2.0", false);
  controller->CheckForForceUpdate();
  controller->OnUpdateButtonClick();
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ForceUpdateTest, UnreadableVersionIsAnErrorAndTheCheckPasses) {
  Settings().fields.isActive = true;
  // Both switches are on, so the check gets as far as parsing the version. A text that cannot be
  // parsed lets the player through instead of locking everyone out.
  Settings().fields.androidPhone = {true, "1.3-beta", "https://store.example/x"};
  auto controller = MakeController("1.2.0", false);
  controller->CheckForForceUpdate();
  EXPECT_FALSE(controller->IsPopupShown());
  EXPECT_TRUE(
      capture->Contains("Force Update version \"1.3-beta\" of the androidPhone entry is not two to four "
                        "dot-separated integers; the check passes."));
  EXPECT_TRUE(Passed());
}

TEST_F(ForceUpdateTest, FinishSignalArrivesAbout200msLaterOnTheMainThread) {
  int finishes = 0;
  auto& bus = SignalManager::Me(services);
  bus.SubscribeSignal<ForceUpdateCheckFinishSignal>(SignalAction::Named(this, "Finish", [&] { ++finishes; }));
  auto controller = MakeController("1.2.0", false);
  const auto start = std::chrono::steady_clock::now();
  controller->CheckForForceUpdate();  // the built-in settings are off: pass
  // The check does not call subscribers itself; nothing can arrive before the queue is drained.
  EXPECT_EQ(finishes, 0);
  // The delay runs in real time, so the loop waits in slices of up to 20 ms and gives up after
  // five seconds rather than hanging.
  while (finishes == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    services.mainThread.WaitForWork(std::chrono::milliseconds(20));
    services.mainThread.Drain();
  }
  EXPECT_EQ(finishes, 1);
  // The limit lies below the nominal 200 ms to leave room for timer inaccuracy.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST_F(ForceUpdateTest, BuildInfoAssetMatchesTheProjectVersion) {
  const auto result = LoadBuildInfo((AssetsDir() / "build_info.json").string());
  // Stops here on failure, because the next lines dereference result.info.
  ASSERT_TRUE(result.info) << result.error;
  // The asset's version and the compiled-in IR_VERSION have to be changed together.
  EXPECT_EQ(result.info->ClientVersionText(), IR_VERSION);
  EXPECT_EQ(result.info->ClientName(), "Iron Rampart");

  const auto bad =
      ParseBuildInfo(R"({"name":"x","version":"one","engineName":"e","engineVersion":"1"})", "build_info.json");
  EXPECT_FALSE(bad.info);
  EXPECT_EQ(bad.error, "build_info.json: \"version\" \"one\" is not two to four dot-separated integers");
  EXPECT_EQ(ParseBuildInfo(R"({"name":"x"})", "b.json").error, "b.json: \"version\" must be given as a text");
}

}  // namespace
}  // namespace ir::game::testing
