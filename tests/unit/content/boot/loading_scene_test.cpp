#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "content/boot/loading_scene.h"
#include "content/landscape_scene.h"
#include "content/scene_registry.h"
#include "engine/button.h"
#include "engine/event_system.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/boot/force_update_popup.h"
#include "game/boot/online_services.h"
#include "game/boot/server_data_handler.h"
#include "unit/game/core/game_fixture.h"

namespace ir::content {
namespace {

using game::testing::TestGame;

std::filesystem::path TempDir(const std::string& name) {
  const char* base = std::getenv("IR_TEST_TMP");
  std::filesystem::path dir = base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
  dir /= "content-boot-" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The real loading scene with the real (local) online services; the main
// scene is a stand-in, or the real one with silent battles. Frames run on
// the virtual clock as the game loop runs them (Game::Frame: the services'
// scheduler, the main-thread queue, the engine).
enum class MainScene { StandIn, Real };

struct BootedGame {
  explicit BootedGame(game::GameOptions options = {}, MainScene main = MainScene::StandIn) : test(std::move(options)) {
    RegisterScenes(*test.game);
    if (main == MainScene::StandIn) {
      test.game->engine().sceneManager().Register(std::string(kMainSceneName), [](engine::Scene&) {});
    } else {
      auto process = std::make_shared<LandscapeProcess>();
      game().services().resolver.Register<LandscapeProcess>(process);
    }
    test.game->engine().sceneManager().LoadSceneNow(kLoadingSceneName);
  }
  game::Game& game() { return *test.game; }
  std::string SceneName() { return game().engine().activeScene()->name(); }
  void Frame() { game().Frame(); }
  // Runs frames until `done` or `wallSeconds` of wall time have passed.
  template <class Done>
  bool RunUntil(Done done, double wallSeconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
    }
    return true;
  }
  TestGame test;
};

TEST(LoadingSceneTest, OnlineBootTakesTheFourStepsInOrderThenOpensTheMainScene) {
  BootedGame boot;
  engine::Scene& loading = *boot.game().engine().activeScene();
  ASSERT_TRUE(loading.Find("Title"));
  EXPECT_EQ(loading.Find("Title")->GetComponent<engine::Text>()->text(), "IRON RAMPART");
  ASSERT_TRUE(boot.RunUntil([&] { return boot.SceneName() == kMainSceneName; }));
  const auto lines = boot.test.logs->Lines();
  const char* order[] = {
      "(Offline Game Data) 0 to 1/4", "(Firebase Init) 1 to 2/4", "(Firebase Remote Config) 2 to 3/4",
      "Force Update Check Finished. Preload Progress Updated from 3 to 4/4", "ChangeScene => Scene Load Started"};
  std::size_t at = 0;
  for (const std::string& line : lines)
    if (at < std::size(order) && line.find(order[at]) != std::string::npos) ++at;
  EXPECT_EQ(at, std::size(order)) << "missing or out of order: " << order[std::min(at, std::size(order) - 1)];
  EXPECT_EQ(boot.test.prefs->GetInt("isGrantedAccessFineLocationPermission", 0), 1);
}

// Headless, the stand-ins' latencies run on the virtual clock: every boot of
// a seed reaches the main scene in the same frame, 0.3 s (the dependency
// check) + 0.05 s (defaults) + 0.05 s (the cached activation) into the run,
// the finish signal landing one frame after the activation.
TEST(LoadingSceneTest, HeadlessOnlineBootTakesTheSameFramesEveryRun) {
  std::vector<int64_t> frames;
  for (int run = 0; run < 2; ++run) {
    BootedGame boot;
    ASSERT_TRUE(boot.RunUntil([&] { return boot.SceneName() == kMainSceneName; }));
    frames.push_back(boot.game().engine().time().frameCount());
  }
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_LE(frames[0], 20);
}

TEST(LoadingSceneTest, RequiredUpdateBlocksTheBootAndItsButtonOpensTheStore) {
  const auto dir = TempDir("force-update");
  std::ifstream shipped(std::filesystem::path(IR_SOURCE_DIR) / "assets" / "remote_config.json");
  nlohmann::json settings = nlohmann::json::parse(shipped);
  settings["pendingAtFirstStart"] = true;
  settings["values"]["force_update_liveops"]["androidPhone"]["version"] = "99.0";
  std::ofstream(dir / "remote_config.json") << settings.dump();
  game::GameOptions options;
  options.remoteConfigFile = dir / "remote_config.json";
  BootedGame boot(options);

  engine::Scene& loading = *boot.game().engine().activeScene();
  engine::GameObject* popup = loading.Find("ForceUpdatePopup");
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->activeInHierarchy());
  ASSERT_TRUE(boot.RunUntil([&] { return popup->activeInHierarchy(); }));
  // Nothing moves the boot on: the finish signal never comes.
  for (int i = 0; i < 60; ++i) boot.Frame();
  EXPECT_EQ(boot.SceneName(), kLoadingSceneName);
  auto* handler = loading.FindObjectsOfType<game::ServerDataHandler>().front();
  EXPECT_EQ(handler->progress().progressCounter, 3);
  engine::GameObject* button = loading.Find("UpdateButton");
  EXPECT_EQ(loading.eventSystem()->currentSelectedGameObject(), button);
  EXPECT_NE(loading.Find("ForceUpdateVersion")->GetComponent<engine::Text>()->text().find("99.0"), std::string::npos);
  ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
  auto& opener = static_cast<platform::RecordingUrlOpener&>(boot.game().urlOpener());
  EXPECT_EQ(opener.opened,
            std::vector<std::string>{"https://play.example.com/store/apps/details?id=com.ironrampart.game"});
}

// Remote values that once broke the boot: a number the JSON reader cannot
// hold in another asset's value escaped that asset's handler, so the update
// check never ran and the boot waited for its time-out; and the update
// button opened whatever address the value named.
TEST(LoadingSceneTest, HostileRemoteValuesNeitherStopTheUpdateCheckNorOpenOtherHosts) {
  const auto dir = TempDir("hostile-values");
  std::ifstream shipped(std::filesystem::path(IR_SOURCE_DIR) / "assets" / "remote_config.json");
  nlohmann::json settings = nlohmann::json::parse(shipped);
  settings["pendingAtFirstStart"] = true;
  settings["values"]["ads_liveops"] = R"({"overrideDefaults": true, "key": "ads_liveops", "showAds": 1e400})";
  auto& phone = settings["values"]["force_update_liveops"]["androidPhone"];
  phone["version"] = "99.0";
  phone["storeUrl"] = "http://127.0.0.1:8080/";
  std::ofstream(dir / "remote_config.json") << settings.dump();
  game::GameOptions options;
  options.remoteConfigFile = dir / "remote_config.json";
  BootedGame boot(options);

  engine::Scene& loading = *boot.game().engine().activeScene();
  engine::GameObject* popup = loading.Find("ForceUpdatePopup");
  ASSERT_TRUE(popup);
  // Well before the boot's 8 s time-out (at 30 frames a second).
  for (int i = 0; i < 120 && !popup->activeInHierarchy(); ++i) boot.Frame();
  EXPECT_TRUE(popup->activeInHierarchy());
  EXPECT_TRUE(
      boot.test.logs->Contains("Firebase: Json for key ads_liveops is not valid JSON and is ignored: "
                               "line 1, column 65: a number is out of range"));

  ASSERT_TRUE(loading.Find("UpdateButton")->GetComponent<engine::Button>()->Click());
  auto& opener = static_cast<platform::RecordingUrlOpener&>(boot.game().urlOpener());
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(opener.refused, std::vector<std::string>{"http://127.0.0.1:8080/"});
  EXPECT_TRUE(boot.test.logs->Contains("UrlOpener: refused to open \"http://127.0.0.1:8080/\""));
}

TEST(LoadingSceneTest, HeadlessBootWithABadSheetQuitsWithTheReason) {
  const auto dir = TempDir("bad-sheet");
  const auto assets = std::filesystem::path(IR_SOURCE_DIR) / "assets";
  std::filesystem::copy(assets, dir / "assets", std::filesystem::copy_options::recursive);
  std::ofstream(dir / "assets" / "balance_sheet.json", std::ios::trunc) << "{\"INVITE\": 5";
  game::GameOptions options;
  options.assetsDir = dir / "assets";
  options.network = platform::NetworkReachability::NotReachable;
  BootedGame boot(options);
  boot.Frame();
  EXPECT_TRUE(boot.game().engine().quitRequested());
  const auto failure = BootFailure(boot.game());
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("balance_sheet.json"), std::string::npos);
  engine::Scene& loading = *boot.game().engine().activeScene();
  EXPECT_EQ(loading.name(), kLoadingSceneName);
  EXPECT_EQ(loading.Find("LoadingText")->GetComponent<engine::Text>()->text(), "Balance sheet error: " + *failure);
}

TEST(LoadingSceneTest, ReloadKeepsOneSetOfOnlineServices) {
  game::GameOptions options;
  options.network = platform::NetworkReachability::NotReachable;
  BootedGame boot(options);
  game::OnlineServices* first = EnsureOnlineServices(boot.game());
  ASSERT_TRUE(first);
  boot.game().engine().sceneManager().LoadSceneNow(kLoadingSceneName);
  EXPECT_EQ(EnsureOnlineServices(boot.game()), first);
  EXPECT_TRUE(first->started());
}

// Remote-config values as the shipped file has them, with `change` applied,
// written to a settings file of the test's own.
std::filesystem::path RemoteConfigWith(const std::string& name, const std::function<void(nlohmann::json&)>& change) {
  const auto dir = TempDir(name);
  std::ifstream shipped(std::filesystem::path(IR_SOURCE_DIR) / "assets" / "remote_config.json");
  nlohmann::json settings = nlohmann::json::parse(shipped);
  change(settings);
  std::ofstream(dir / "remote_config.json") << settings.dump();
  return dir / "remote_config.json";
}

int LinesWith(const game::testing::TestGame& test, const std::string& text) {
  int n = 0;
  for (const std::string& line : test.logs->Lines()) n += line.find(text) != std::string::npos;
  return n;
}

// Firebase slower than the preloader's 8 s: the game opens as offline, and
// the update check decides later, during a run. The window comes up over the
// battle and holds the game there: the clock and the sound stay stopped, the
// game's keys and every other button do nothing; back quits.
TEST(LoadingSceneTest, AnUpdateRequiredAfterTheTimeOutBlocksTheRunningGame) {
  game::GameOptions options;
  options.remoteConfigFile = RemoteConfigWith("late-force-update", [](nlohmann::json& s) {
    s["dependencyCheckSeconds"] = 12;
    s["pendingAtFirstStart"] = true;
    s["values"]["force_update_liveops"]["androidPhone"]["version"] = "99.0";
  });
  BootedGame boot(options, MainScene::Real);
  boot.game().global().set_isTutorial(false);
  ASSERT_TRUE(boot.RunUntil([&] { return boot.SceneName() == kMainSceneName; }));
  EXPECT_LT(boot.game().engine().time().realtimeSinceStartup(), 9.0);  // the time-out, not the services
  auto find = [&](const char* name) { return boot.game().engine().activeScene()->Find(name); };
  auto click = [&](const char* name) {
    engine::GameObject* o = find(name);
    return o && o->GetComponent<engine::Button>()->Click();
  };
  for (int i = 0; i < 15; ++i) boot.Frame();  // the map takes no choice for 0.3 s
  ASSERT_TRUE(click("Castle0"));
  ASSERT_TRUE(boot.RunUntil([&] { return boot.game().global().currentStateID == game::StateID::InGameMenuState; }));
  ASSERT_TRUE(find("ForceUpdatePopup"));
  EXPECT_FALSE(find("ForceUpdatePopup")->activeInHierarchy());

  ASSERT_TRUE(boot.RunUntil([&] { return find("ForceUpdatePopup")->activeInHierarchy(); }));
  engine::Scene& scene = *boot.game().engine().activeScene();
  EXPECT_EQ(scene.name(), kMainSceneName);
  const double gameTime = boot.game().engine().time().time();
  engine::InputFeed& feed = boot.game().engine().inputFeed();
  for (const char* key : {"<Keyboard>/space", "<Keyboard>/leftArrow", "<Keyboard>/downArrow", "<Keyboard>/enter"}) {
    feed.Press(key);
    boot.Frame();
    feed.Release(key);
    boot.Frame();
  }
  for (int i = 0; i < 60; ++i) boot.Frame();
  EXPECT_EQ(boot.game().global().currentStateID, game::StateID::InGameMenuState);
  EXPECT_EQ(boot.game().engine().time().time(), gameTime);
  EXPECT_EQ(boot.game().engine().time().timeScale(), 0.0f);
  EXPECT_TRUE(boot.game().engine().audio().listenerPause());
  EXPECT_FALSE(click("PauseButton"));
  EXPECT_EQ(scene.eventSystem()->currentSelectedGameObject(), find("UpdateButton"));
  // Enter pressed the update button (the store opened); back leaves the game.
  auto& opener = static_cast<platform::RecordingUrlOpener&>(boot.game().urlOpener());
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_FALSE(boot.game().engine().quitRequested());
  feed.Press("<Keyboard>/escape");
  boot.Frame();
  EXPECT_TRUE(boot.game().engine().quitRequested());
  EXPECT_EQ(scene.FindObjectsOfType<game::ForceUpdatePopup>().size(), 1u);
}

// Leaving the game and coming back asks the remote configuration whether to
// fetch again; it does once its interval (3600 s remotely) has passed.
TEST(LoadingSceneTest, ReturnFromTheBackgroundChecksForARefetch) {
  game::GameOptions options;
  options.remoteConfigFile = RemoteConfigWith("refetch", [](nlohmann::json& s) { s["pendingAtFirstStart"] = true; });
  BootedGame boot(options);
  ASSERT_TRUE(boot.RunUntil([&] { return LinesWith(boot.test, "Remote Config Fetch is completed.") > 0; }));
  const int fetches = LinesWith(boot.test, "Firebase: Fetching data...");
  engine::InputFeed& feed = boot.game().engine().inputFeed();
  auto leaveAndReturn = [&] {
    feed.Focus(false);
    boot.Frame();
    feed.Focus(false);  // a minimised window that also lost the focus
    boot.Frame();
    feed.Focus(true);
    boot.Frame();
  };
  leaveAndReturn();
  EXPECT_EQ(LinesWith(boot.test, "CheckAndAutoFetch() - Minimum Fetch Interval 3600"), 1);
  EXPECT_EQ(LinesWith(boot.test, "Firebase: Fetching data..."), fetches);  // within the hour
  boot.game().MoveWallClock(std::chrono::hours(2));
  leaveAndReturn();
  EXPECT_EQ(LinesWith(boot.test, "CheckAndAutoFetch() - Minimum Fetch Interval 3600"), 2);
  EXPECT_EQ(LinesWith(boot.test, "Firebase: Fetching data..."), fetches + 1);
}

}  // namespace
}  // namespace ir::content
