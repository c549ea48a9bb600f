/*
 * Checks a whole Game from the outside: its start values, its frame order, the separation between
 * instances, and the errors that stop it from starting. Tests that need a running game take one
 * from TestGame, which supplies a memory store and fakes. Tests about start-up failures or the
 * data folder call Game::Create themselves and read the returned pointer together with the error
 * text. Game::Frame first runs work posted to the main thread and then the engine's frame, while
 * engine().Frame() steps the engine directly.
 */
#include "game/core/game.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "unit/game/core/game_fixture.h"
#include "unit/platform/temp_folder.h"

namespace ir::game {
namespace {

using testing::TestGame;

// Keeps the type of every event in order, but only the fields of the newest one, so a test can
// count events and inspect the last.
class RecordingTrace : public platform::Trace {
public:
  void Event(std::string_view type, const nlohmann::json& fields) override {
    types.emplace_back(type);
    last = fields;
  }
  bool Enabled() const override { return true; }
  std::vector<std::string> types;
  nlohmann::json last;
};

TEST(Game, StartsFromTheDocumentedStartValuesAndLogsTheSeed) {
  GameOptions options;
  options.seed = 42;
  TestGame t(options);
  ASSERT_TRUE(t.game);
  Game& game = *t.game;
  EXPECT_TRUE(t.logs->Contains("seed: 42"));
  EXPECT_EQ(game.seed(), 42u);
  EXPECT_EQ(game.random().Seed(), 42u);
  EXPECT_EQ(game.global().currentStateID, StateID::NullStateID);
  EXPECT_EQ(game.global().levelId, 0);
  EXPECT_EQ(game.global().SessionCount(), 0);
  EXPECT_EQ(game.balanceTables(), BalanceTables{});
  EXPECT_FALSE(game.aiHandlerStatics().isGameStart);
  // Reading the start values must not write them back: the store is still empty after the session
  // count has been read.
  EXPECT_EQ(t.prefs->Size(), 0u);
  EXPECT_EQ(game.reachability().Current(), platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_NE(game.inputController().FindAction("MenuSystem/jump"), nullptr);
}

TEST(Game, ProgressionAndScreenValuesLiveInTheGameAndReachTheGamesService) {
  TestGame t;
  Game& game = *t.game;
  EXPECT_FALSE(game.missionHandlerStatics().isRankUpgrade);
  EXPECT_EQ(game.screensStatics().pauseMissionIndex, -1);
  EXPECT_FALSE(game.screensStatics().isShowApp42LeaderboardCalled);
  game.achievementManager().CheckAchievement(Achievements::Slay_a_dragon);
  ASSERT_EQ(game.gamesService().reported.size(), 1u);
  // The same index, 20, links the achievement to its id in the games service and to its completed
  // flag in the store.
  EXPECT_EQ(game.gamesService().reported[0], IronRampartIds::InIndexOrder()[20]);
  EXPECT_EQ(t.prefs->GetInt(AchievementManager::CompletedKey(20), 0), 1);
  // A second game starts from the stored flags, not from the first's memory.
  TestGame other;
  // Each TestGame has its own empty memory store, so a recorded achievement here could only have
  // leaked from the first game.
  EXPECT_FALSE(other.game->achievementManager().IsRecorded(Achievements::Slay_a_dragon));
}

TEST(Game, FrameRunsWorkHandedToTheMainThreadThenTheEngineFrame) {
  TestGame t;
  Game& game = *t.game;
  std::vector<std::string> ran;
  std::thread worker([&] {
    game.services().mainThread.Post(
        [&] { ran.push_back("first at frame " + std::to_string(game.engine().time().frameCount())); });
    // Placed between two good jobs on purpose: a throwing job is logged, and the one queued behind
    // it still runs.
    game.services().mainThread.Post([] { throw std::runtime_error("completion broke"); });
    game.services().mainThread.Post([&] { ran.push_back("after the failure"); });
  });
  // All three jobs are queued before the frame starts, so a single Frame must run them all.
  worker.join();
  game.Frame();
  // "frame 0" shows that the work ran before the engine's frame raised the count to 1.
  EXPECT_EQ(ran, (std::vector<std::string>{"first at frame 0", "after the failure"}));
  EXPECT_EQ(game.engine().time().frameCount(), 1);
  EXPECT_TRUE(t.logs->Contains("main-thread work failed: completion broke"));
  EXPECT_EQ(game.services().mainThread.Size(), 0u);
}

TEST(Game, FileWritesAreLoggedAtTheNextFrameAndDoneByTheShutdown) {
  platform::testing::TempFolder folder;
  TestGame t;
  Game& game = *t.game;
  // A folder in the file's place: the replacement fails.
  std::filesystem::create_directories(folder.Path() / "taken");
  game.fileWrites().Write(folder.Path() / "taken", "x", {platform::LogLevel::Error, "Saving failed: ", ""});
  // Waits until the writer has finished, so the missing log line means the failure is being held
  // for the next frame and not that the write is still running.
  game.fileWrites().Wait();
  EXPECT_FALSE(t.logs->Contains("Saving failed"));  // the writer thread logs nothing itself
  game.Frame();
  EXPECT_TRUE(t.logs->Contains("Saving failed: cannot replace " + (folder.Path() / "taken").string()));
  game.fileWrites().Write(folder.Path() / "kept.json", "{}");
  // Neither Wait nor Frame is called after the second write, so the file's content proves that
  // Shutdown completes pending writes.
  game.Shutdown();
  EXPECT_EQ(platform::ReadWholeFile(folder.Path() / "kept.json"), "{}");
}

TEST(Game, SameSeedGivesTheSameRandomSequence) {
  GameOptions options;
  options.seed = 9;
  // Both games go through their whole start-up before the comparison, so any draws made there have
  // to match as well.
  TestGame a(options), b(options);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.game->random().NextU64(), b.game->random().NextU64());
}

TEST(Game, TwoGamesShareNoState) {
  // Both games are alive at once, so a value kept in a static or global variable would show up in
  // b.
  TestGame a, b;
  a.game->global().levelId = 2;
  a.game->global().set_deathCounter(5);
  EXPECT_EQ(b.game->global().levelId, 0);
  EXPECT_EQ(b.game->global().deathCounter(), 0);
}

TEST(Game, HeadlessFramesAdvanceByTheFrameLength) {
  GameOptions options;
  options.frameSeconds = 0.05;
  TestGame t(options);
  for (int i = 0; i < 10; ++i) t.game->engine().Frame();
  EXPECT_EQ(t.game->engine().time().frameCount(), 10);
  // Ten frames of 0.05 s make 0.5 s. The tolerance allows for 0.05 having no exact binary form.
  EXPECT_NEAR(t.game->engine().time().time(), 0.5, 1e-9);
}

TEST(Game, OptionsReachTheServices) {
  GameOptions options;
  // TestGame always hands in its own FakeDeviceInfo, so the option has to take effect with a
  // supplied device too.
  options.tv = true;
  options.network = platform::NetworkReachability::NotReachable;
  TestGame t(options);
  EXPECT_TRUE(t.game->device().IsTv());
  EXPECT_EQ(t.game->reachability().Current(), platform::NetworkReachability::NotReachable);
}

TEST(Game, TraceReachesOnlyAttachedListeners) {
  TestGame t;
  TraceHub& trace = t.game->trace();
  EXPECT_FALSE(trace.Enabled());
  trace.Event("screen", {{"name", "x"}});  // nobody listens: dropped
  RecordingTrace listener;
  trace.AddListener(&listener);
  EXPECT_TRUE(trace.Enabled());
  trace.Event("screen", {{"name", "LevelSelectionState"}});
  // The hub was given a plain pointer, and listener is destroyed before t, so it is detached while
  // both still exist. The event after this must not be recorded.
  trace.RemoveListener(&listener);
  trace.Event("screen", {{"name", "y"}});
  // Of the three events only the middle one was sent while the listener was attached.
  ASSERT_EQ(listener.types.size(), 1u);
  EXPECT_EQ(listener.last["name"], "LevelSelectionState");
}

TEST(Game, AnalyticsClocksFollowTheEngine) {
  TestGame t;
  for (int i = 0; i < 30; ++i) t.game->engine().Frame();
  // Thirty frames give one second, so the default frame length is a thirtieth of a second and both
  // clocks advance with the engine.
  EXPECT_NEAR(t.game->analytics().context.gameTimeSinceStartup(), 1.0, 1e-6);
  EXPECT_NEAR(t.game->analytics().context.realTimeSinceStartup(), 1.0, 1e-6);
}

TEST(Game, MissingBuildSettingsIsAStartUpErrorNamingTheFile) {
  platform::testing::TempFolder assets;
  GameOptions options;
  options.assetsDir = assets.Path();
  std::string error;
  // The assets folder exists but is empty. Failure is reported by a null game with the reason in
  // error; nothing is thrown.
  auto game = Game::Create(options, GameParts{}, error);
  EXPECT_FALSE(game);
  EXPECT_NE(error.find("build_settings.json"), std::string::npos) << error;
}

TEST(Game, UnreadableRemoteConfigIsAStartUpError) {
  platform::testing::TempFolder folder;
  GameOptions options;
  options.remoteConfigFile = folder.Path() / "missing.json";
  std::string error;
  GameParts parts;
  // The store is supplied in memory here, while the data folder test further down lets Create open
  // preferences.db.
  parts.prefs = std::make_unique<platform::MemoryPreferenceStore>();
  auto game = Game::Create(options, std::move(parts), error);
  EXPECT_FALSE(game);
  // The message has to name both the command-line option and the file, so a user can tell which
  // argument to correct.
  EXPECT_NE(error.find("--remote-config"), std::string::npos) << error;
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

TEST(Game, AnAdNetworkFileThatCannotBeUsedIsAStartUpError) {
  platform::testing::TempFolder folder;
  const auto file = folder.Path() / "ads.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Create reads it. The JSON is well formed; only the value is not accepted, and the
  // error names the nested member by its dotted path.
  std::ofstream(file) << R"({"rewarded": {"load": "sometimes"}})";
  GameOptions options;
  options.adNetworkFile = file;
  std::string error;
  GameParts parts;
  parts.prefs = std::make_unique<platform::MemoryPreferenceStore>();
  auto game = Game::Create(options, std::move(parts), error);
  EXPECT_FALSE(game);
  EXPECT_NE(error.find("--ad-network"), std::string::npos) << error;
  EXPECT_NE(error.find("rewarded.load"), std::string::npos) << error;
}

TEST(Game, AStoreFileThatCannotBeUsedIsAStartUpErrorNamingTheMember) {
  platform::testing::TempFolder folder;
  const auto file = folder.Path() / "store.json";
  std::ofstream(file) << R"({"purchase": "sometimes"})";
  GameOptions options;
  options.storeFile = file;
  std::string error;
  GameParts parts;
  parts.prefs = std::make_unique<platform::MemoryPreferenceStore>();
  auto game = Game::Create(options, std::move(parts), error);
  EXPECT_FALSE(game);
  EXPECT_NE(error.find("--store"), std::string::npos) << error;
  EXPECT_NE(error.find("store.json"), std::string::npos) << error;
  // The member's name is expected in quotes, so a mere mention of the word purchase elsewhere in
  // the message would not pass.
  EXPECT_NE(error.find("\"purchase\""), std::string::npos) << error;
}

TEST(Game, DataFolderStoreKeepsValuesAcrossProcesses) {
  platform::testing::TempFolder data;
  GameOptions options;
  options.dataDir = data.Path();
  options.logDir = data.Path() / "logs";
  options.seed = 3;
  {
    std::string error;
    // The inner scope destroys this game before the next one is created, as the end of a process
    // would. Empty parts make Create open the real store under dataDir.
    auto game = Game::Create(options, GameParts{}, error);
    ASSERT_TRUE(game) << error;
    game->global().set_SessionCount(4);
  }
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "preferences.db"));
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "device_id"));
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "logs" / "iron-rampart.log"));
  std::string error;
  auto again = Game::Create(options, GameParts{}, error);
  ASSERT_TRUE(again) << error;
  // The two games share only the options and the folder, so the 4 must have been read back from
  // disk.
  EXPECT_EQ(again->global().SessionCount(), 4);
}

}  // namespace
}  // namespace ir::game
