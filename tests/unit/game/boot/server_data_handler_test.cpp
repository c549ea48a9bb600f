/*
 * Exercises the boot sequence from the loading scene to the change to the game scene, with signals
 * fired on the bus in place of the online services. Load brings the scene up, Frame lets the
 * handler run, and four counted steps (the sheet, the Firebase init, the live-ops activation and
 * the finished update check) lead to the scene change. Outcomes are read from what the fixture
 * records: requested scenes in loads, step names in order in the trace, and captured log lines.
 * Each test builds its own BootFixture, so counters and stored values start afresh.
 */
#include <thread>

#include <gtest/gtest.h>

#include "boot_fixture.h"
#include "engine/input_system.h"

namespace ir::game::testing {
namespace {

using platform::NetworkReachability;
using Steps = std::vector<std::string>;

TEST(ServerDataHandlerTest, StartGrantsPermissionsCountsTheLaunchAndHidesTheNotice) {
  BootFixture boot;
  boot.Load();
  EXPECT_TRUE(boot.permission->activeSelf());
  // Load alone leaves the notice up. The granted keys, the launch count and the first progress
  // step are checked after one frame has run.
  boot.Frame();
  for (const char* key : kPermissionGrantedKeys) EXPECT_EQ(boot.prefs.GetInt(key, 0), 1) << key;
  EXPECT_EQ(boot.global.SessionCount(), 1);
  EXPECT_FALSE(boot.permission->activeSelf());
  EXPECT_EQ(boot.progress().progressCounter, 1);
  EXPECT_TRUE(
      boot.capture->Contains("[ServerDataHandler] - Preload Progress updated from (Offline Game Data) 0 to 1/4."));
  // A reload of the loading scene counts another launch.
  boot.Load();
  boot.Frame();
  EXPECT_EQ(boot.global.SessionCount(), 2);
}

TEST(ServerDataHandlerTest, OfflineStartLoadsAtOnceAndLaterSignalsChangeNothing) {
  BootFixture boot(BootFixture::ReadShippedSheet(), NetworkReachability::NotReachable);
  boot.Load();
  boot.Frame();
  EXPECT_EQ(boot.loads, Steps{"LandscapeScene"});
  EXPECT_TRUE(boot.progress().isGameLoadedOffline);
  EXPECT_TRUE(boot.capture->Contains("[ServerDataHandler] - StartProgress => Progress >= 4, Trying to change scene"));
  EXPECT_TRUE(
      boot.capture->Contains("[ServerDataHandler] - ChangeScene => PC: 2, Change Scene => Next Scene: LandscapeScene"));
  // The late signals still reach the trace, which is why three steps follow changeScene below, but
  // loads must keep its single entry.
  boot.FireOnlineSteps();
  boot.Frame(3);
  EXPECT_EQ(boot.loads, Steps{"LandscapeScene"});
  EXPECT_EQ(boot.trace.Steps(),
            (Steps{"sheet", "changeScene", "firebaseInit", "liveOpsActivated", "forceUpdateFinish"}));
}

TEST(ServerDataHandlerTest, OnlineStartWaitsForTheFinishSignalAndCountsOneActivation) {
  BootFixture boot;
  boot.Load();
  boot.Frame();
  boot.bus().Fire(FirebaseInitSignal{true, "Available"});
  boot.bus().Fire(LiveOpsDataActivated{{"force_update_liveops"}});
  // The sheet gives 1, the init 2 and the first activation 3. This repeat must not count, or the
  // counter would reach 4 and change the scene without the update check.
  boot.bus().Fire(LiveOpsDataActivated{{"force_update_liveops"}});  // the "Remote" activation after "Local Cache"
  // Sixty frames are about two seconds, well inside the eight-second limit, so the wait cannot end
  // through the timeout here.
  boot.Frame(60);
  EXPECT_TRUE(boot.loads.empty());
  EXPECT_EQ(boot.progress().progressCounter, 3);
  EXPECT_FLOAT_EQ(boot.progress().fillAmount, 0.75f);
  EXPECT_TRUE(boot.capture->Contains(
      "[ServerDataHandler] - Preload Progress updated from (Firebase Init) 1 to 2/4, Firebase Inits: True, Will Update "
      "Progress..."));

  boot.bus().Fire(ForceUpdateCheckFinishSignal{});
  // No frame runs between the signal and this check: the fourth step changes the scene within the
  // Fire call itself.
  EXPECT_EQ(boot.loads, Steps{"LandscapeScene"});
  EXPECT_EQ(boot.trace.Steps(),
            (Steps{"sheet", "firebaseInit", "liveOpsActivated", "forceUpdateFinish", "changeScene"}));
  EXPECT_TRUE(
      boot.capture->Contains("[ServerDataHandler] - Force Update Check Finished. Preload Progress Updated from 3 to "
                             "4/4, Will Update Progress..."));
}

TEST(ServerDataHandlerTest, SignalFromAWorkerIsTakenOnTheMainThread) {
  BootFixture boot;
  boot.Load();
  boot.Frame();
  std::thread worker([&] { boot.bus().Fire(FirebaseInitSignal{true, "Available"}); });
  // Joining first makes sure Fire has returned, so a counter still at 1 (the sheet's step) shows a
  // handover and not a slow thread.
  worker.join();
  EXPECT_EQ(boot.progress().progressCounter, 1);  // handed over, not yet taken
  // Draining by hand, without a frame, ties the rise to 2 to the queued signal alone.
  boot.services.mainThread.Drain();
  EXPECT_EQ(boot.progress().progressCounter, 2);
  EXPECT_EQ(boot.trace.Steps(), (Steps{"sheet", "firebaseInit"}));
}

TEST(ServerDataHandlerTest, ServicesThatNeverAnswerContinueAsOfflineAfterEightSeconds) {
  BootFixture boot;
  boot.Load();
  boot.Frame();
  // A failed init is still traced as firebaseInit, but it does not spare the boot the wait for the
  // timeout.
  boot.bus().Fire(FirebaseInitSignal{false, "UnavailableOther"});
  // 210 frames are seven seconds and must not load yet; the 60 that follow pass the eight-second
  // mark.
  boot.Frame(7 * 30);
  EXPECT_TRUE(boot.loads.empty());
  boot.Frame(2 * 30);
  EXPECT_EQ(boot.loads, Steps{"LandscapeScene"});
  EXPECT_TRUE(boot.capture->Contains("continuing as an offline game"));
  EXPECT_EQ(boot.trace.Steps(), (Steps{"sheet", "firebaseInit", "timeout", "changeScene"}));
}

TEST(ServerDataHandlerTest, BarFillsTowardsTheStepsAndTextsChangeEveryQuarter) {
  BootFixture boot;
  boot.Load();
  boot.Frame();
  boot.bus().Fire(FirebaseInitSignal{true, "Available"});
  // With the sheet and the init this makes three of four steps, so the bar's target is 0.75.
  boot.bus().Fire(LiveOpsDataActivated{});
  Steps shown{boot.text->text()};
  std::vector<float> fillAtChange{0.0f};
  float lastFill = boot.barImage->fillAmount();
  for (int frame = 0; frame < 30 * 20; ++frame) {
    boot.Frame();
    // A text changes on the fill the frame started with.
    if (shown.back() != boot.text->text()) {
      shown.push_back(boot.text->text());
      fillAtChange.push_back(lastFill);
    }
    EXPECT_GE(boot.barImage->fillAmount(), lastFill);
    lastFill = boot.barImage->fillAmount();
  }
  // The bar closes in on three quarters without reaching it, so the fourth
  // text (due at 0.75) never shows.
  EXPECT_NEAR(lastFill, 0.75f, 0.01f);
  EXPECT_LT(lastFill, 0.75f);
  EXPECT_EQ(shown, (Steps{"one", "two", "three"}));
  // Starting from 0, the second text needs a fill of at least 0.25, and the third at least 0.25
  // more than the fill at which the second appeared.
  for (std::size_t i = 1; i < fillAtChange.size(); ++i) EXPECT_GE(fillAtChange[i], fillAtChange[i - 1] + 0.25f);
}

TEST(ServerDataHandlerTest, SheetThatDoesNotParseStopsTheBootAndShowsWhy) {
  // The array opened by the bracket is closed by a brace, so the text is not valid JSON.
  BootFixture boot("{\"INVITE\": [}");
  boot.Load();
  boot.Frame();
  ASSERT_EQ(boot.sheetFailures.size(), 1u);
  EXPECT_NE(boot.sheetFailures[0].find("balance_sheet.json"), std::string::npos);
  EXPECT_EQ(boot.text->text(), "Balance sheet error: " + boot.sheetFailures[0]);
  EXPECT_TRUE(boot.capture->Contains("[ServerDataHandler] - The balance sheet cannot be used, the boot stops: "));
  boot.FireOnlineSteps();
  // Ten seconds go past the eight-second timeout, so neither the signals nor the timeout may start
  // the game on a broken sheet.
  boot.Frame(30 * 10);
  EXPECT_TRUE(boot.loads.empty());
  // The three online steps count, but the sheet's own step is missing, which leaves the counter
  // one short of four.
  EXPECT_EQ(boot.progress().progressCounter, 3);
  EXPECT_EQ(boot.text->text(), "Balance sheet error: " + boot.sheetFailures[0]);
}

TEST(ServerDataHandlerTest, BackKeyQuitsWhileTheLoadingSceneIsUp) {
  BootFixture boot;
  // An empty scene under this name lets LoadSceneNow leave the loading scene further down.
  boot.engine->sceneManager().Register("LandscapeScene", [](engine::Scene&) {});
  boot.Load();
  boot.Frame();
  // The back action is a tap: press and release.
  boot.engine->inputFeed().Press("<Keyboard>/escape");
  boot.engine->inputFeed().Release("<Keyboard>/escape");
  boot.Frame();
  EXPECT_EQ(boot.quits, 1);
  boot.engine->sceneManager().LoadSceneNow("LandscapeScene");
  boot.engine->inputFeed().Press("<Keyboard>/escape");
  boot.engine->inputFeed().Release("<Keyboard>/escape");
  boot.Frame();
  EXPECT_EQ(boot.quits, 1);
  EXPECT_FALSE(boot.input->MenuSystem().backButton.enabled());  // handed back as it was found
}

}  // namespace
}  // namespace ir::game::testing
