/*
 * Checks how the start-up steps are counted and when the next scene is loaded. PreloadProgress
 * counts the game data being read, the Firebase answer, the first activation and the finish signal
 * of the update check; with four steps done it calls the scene callback given at construction. An
 * offline start, or too long a wait for LiveOps data, loads the scene without the full count,
 * while a required update holds back the finish signal and so keeps the start blocked. The first
 * test runs the real chain through Launch, the others fire the signals by hand.
 */
#include <gtest/gtest.h>

#include "game/liveops/force_update_controller.h"
#include "game/liveops/live_ops_controllers.h"
#include "game/liveops/preload_progress.h"
#include "liveops_fixture.h"

namespace ir::game::testing {
namespace {

class PreloadProgressTest : public ::testing::Test {
protected:
  PreloadProgressTest() { logger.AddSink(capture); }

  // The log also holds lines of the Firebase chain and the update check, so only the three kinds
  // of preloader line are kept, in their order. rfind with position 0 compares just the start of
  // the line.
  std::vector<std::string> PreloaderLines() const {
    std::vector<std::string> out;
    for (const auto& line : capture->Lines()) {
      if (line.rfind("[ServerDataHandler] - Preload", 0) == 0 || line.rfind("[ServerDataHandler] - Force", 0) == 0 ||
          line.rfind("[ServerDataHandler] - ChangeScene", 0) == 0) {
        out.push_back(line);
      }
    }
    return out;
  }

  ir::platform::Logger logger;
  std::shared_ptr<ir::platform::CaptureSink> capture = std::make_shared<ir::platform::CaptureSink>();
  ir::platform::FakeWallClock clock;
  // Filled by the scene callback; its size is the number of times a scene load was requested.
  std::vector<std::string> loaded;
};

TEST_F(PreloadProgressTest, OnlineStartCountsFourStepsInOrderAndWaitsForTheFinishSignal) {
  ir::platform::LocalRemoteConfigSettings settings;
  Launch launch(logger, clock, settings);
  ForceUpdateLiveOpsController::Me(launch.services);  // the asset listens before the first activation
  ir::platform::RecordingUrlOpener opener;
  BuildInfo build;
  build.GetInfo("Iron Rampart", "1.2.0", "engine", "1");
  // Has to be listening before the launch starts, because it answers the activation with the
  // finish signal that forms the fourth step.
  ForceUpdateController forceUpdate(
      launch.services, build, [] { return false; }, opener);
  PreloadProgress progress(launch.services, [&](const std::string& scene) { loaded.push_back(scene); });
  EXPECT_EQ(progress.LOADING_PROGRESS_STEP, 4);
  EXPECT_EQ(progress.LOADING_STEP_LOAD_SCENE, 4);

  progress.OnSheetRead(true);
  launch.Start();
  // Pump moves the simulated time by three seconds within a few real milliseconds. The finish
  // signal's delay runs in real time, so it is still outstanding afterwards.
  launch.Pump();  // Firebase, both activations (second not counted), finish signal on its way
  // Game data, Firebase and the first activation make 1 + 1 + 1 = 3.
  EXPECT_EQ(progress.progressCounter, 3);
  EXPECT_TRUE(loaded.empty());  // three steps done, the finish signal not yet in
  const auto start = std::chrono::steady_clock::now();
  // Waits for the delayed signal in real time and gives up after five seconds.
  while (loaded.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    launch.services.mainThread.WaitForWork(std::chrono::milliseconds(20));
    launch.services.mainThread.Drain();
  }
  ASSERT_EQ(loaded, (std::vector<std::string>{"LandscapeScene"}));
  // Long lines are split in two literals on purpose.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<std::string> expected = {
      "[ServerDataHandler] - Preload Progress updated from (Offline Game Data) 0 to 1/4.",
      "[ServerDataHandler] - Preload Progress updated from (Firebase Init) 1 to 2/4, Firebase Inits: True, Will Update "
      "Progress...",
      "[ServerDataHandler] - Preload Progress updated from (Firebase Remote Config) 2 to 3/4, LiveOps (Firebase Remote "
      "Config) Data Fetched, Will Update Progress",
      "[ServerDataHandler] - Force Update Check Finished. Preload Progress Updated from 3 to 4/4, Will Update "
      "Progress...",
      "[ServerDataHandler] - ChangeScene => PC: 5, Change Scene => Next Scene: LandscapeScene",
      "[ServerDataHandler] - ChangeScene => Scene Load Started",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  EXPECT_EQ(PreloaderLines(), expected);
  // The scene change raises the counter to 5, but the bar stays at full and does not become 5/4.
  EXPECT_FLOAT_EQ(progress.fillAmount, 1.0f);
}

TEST_F(PreloadProgressTest, SecondActivationAndLateSignalsAreNotCounted) {
  // There is no update controller here, so the finish signal comes only from the lines below.
  Services services{logger};
  PreloadProgress progress(services, [&](const std::string& scene) { loaded.push_back(scene); });
  progress.OnSheetRead(true);
  auto& bus = SignalManager::Me(services);
  bus.Fire(LiveOpsDataActivated{});
  bus.Fire(LiveOpsDataActivated{});
  // The game data and the first activation give 2; the repeated activation adds nothing.
  EXPECT_EQ(progress.progressCounter, 2);
  // Firebase answers after the activation here, the reverse of the online start: steps count in
  // whatever order they arrive.
  bus.Fire(FirebaseInitSignal{true, "Available"});
  EXPECT_TRUE(loaded.empty());  // four steps need the finish signal too
  bus.Fire<ForceUpdateCheckFinishSignal>();
  bus.Fire<ForceUpdateCheckFinishSignal>();
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(progress.progressCounter, 5);  // four steps and the scene change
}

TEST_F(PreloadProgressTest, OfflineStartLoadsAtOnceAndLaterSignalsChangeNothing) {
  Services services{logger};
  PreloadProgress progress(services, [&](const std::string& scene) { loaded.push_back(scene); });
  // False means an offline game: the scene callback runs inside this call, before any signal.
  progress.OnSheetRead(false);
  EXPECT_EQ(loaded, (std::vector<std::string>{"LandscapeScene"}));
  auto& bus = SignalManager::Me(services);
  bus.Fire(FirebaseInitSignal{true, "Available"});
  bus.Fire(LiveOpsDataActivated{});
  bus.Fire<ForceUpdateCheckFinishSignal>();
  EXPECT_EQ(loaded.size(), 1u);
  // The scene is marked as loaded while the counter stands at 3 of 4, so the offline path does not
  // depend on a full count.
  EXPECT_TRUE(capture->Contains("[ServerDataHandler] - PC: 3,Loading steps 4, isSceneLoaded: True"));
}

TEST_F(PreloadProgressTest, OnlineWithoutLiveOpsContinuesAsOfflineAfterTheTimeOut) {
  Services services{logger};
  PreloadProgress progress(services, [&](const std::string& scene) { loaded.push_back(scene); });
  progress.OnSheetRead(true);
  // A failed connection still counts as the Firebase step, as the message below confirms; what is
  // missing is the activation.
  SignalManager::Me(services).Fire(FirebaseInitSignal{false, "UnavailableOther"});
  progress.Update(7.9f);
  EXPECT_TRUE(loaded.empty());
  // The waiting time is the sum of the Update arguments, not real time: 7.9 stays below the limit
  // of 8, and 7.9 + 0.2 = 8.1 passes it.
  progress.Update(0.2f);
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(
      capture->Contains("No LiveOps data within 8 seconds of start (Firebase Init counted: True); continuing as an "
                        "offline game."));
}

TEST_F(PreloadProgressTest, RequiredUpdateKeepsBlockingPastTheTimeOut) {
  Services services{logger, AssetsDir()};
  auto& settings = *ForceUpdateLiveOpsController::Me(services);
  settings.fields.isActive = true;
  settings.fields.androidPhone = {true, "9.0", "https://store.example/x"};
  ir::platform::RecordingUrlOpener opener;
  BuildInfo build;
  build.GetInfo("Iron Rampart", "1.2.0", "engine", "1");
  // No popup is passed here; the controller still reports the popup state that holds back the
  // finish signal.
  ForceUpdateController forceUpdate(
      services, build, [] { return false; }, opener);
  PreloadProgress progress(services, [&](const std::string& scene) { loaded.push_back(scene); });
  progress.OnSheetRead(true);
  auto& bus = SignalManager::Me(services);
  bus.Fire(FirebaseInitSignal{true, "Available"});
  // One signal does two things: it counts as the third step, and it makes the controller compare
  // 9.0 with 1.2.0 and block.
  bus.Fire(LiveOpsDataActivated{{"force_update_liveops"}});
  EXPECT_TRUE(forceUpdate.IsPopupShown());
  // Sixty seconds are far past the limit of 8, but the time-out covers missing LiveOps data only,
  // and here the data has arrived.
  progress.Update(60.0f);
  EXPECT_TRUE(loaded.empty());
  EXPECT_FLOAT_EQ(progress.fillAmount, 0.75f);  // the bar stops at three quarters
}

}  // namespace
}  // namespace ir::game::testing
