#include "app/app.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/trace_hooks.h"
#include "app/trace_writer.h"
#include "engine/audio.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "frontend/headless/png_io.h"
#include "platform/build_settings.h"
#include "platform/sqlite_preference_store.h"
#include "platform/wall_clock.h"
#include "unit/game/core/game_fixture.h"
#include "unit/platform/temp_folder.h"

namespace ir::app {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<nlohmann::json> JsonLines(const fs::path& path) {
  std::vector<nlohmann::json> out;
  for (const auto& line : Lines(path)) out.push_back(nlohmann::json::parse(line));
  return out;
}

void Write(const fs::path& path, std::string_view text) {
  std::ofstream out(path);
  out << text;
}

TEST(TraceWriter, StampsEveryLineAndKeepsClashingFields) {
  TempFolder tmp;
  game::testing::TestGame t;
  std::string error;
  auto writer = TraceWriter::Open(tmp.Path() / "t.jsonl", t.game->engine().time(), error);
  ASSERT_TRUE(writer) << error;
  for (int i = 0; i < 3; ++i) t.game->engine().Frame();
  writer->Event("sound", {{"name", "Jump"}, {"frame", 99}, {"type", "x"}});
  writer->Event("toast", "Saved");
  std::thread([&] { writer->Event("log", {{"line", "from a worker"}}); }).join();
  ASSERT_TRUE(writer->Flush());
  const auto lines = Lines(tmp.Path() / "t.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind(R"({"frame":3,"t":0.1,"rt":0.1,"type":"sound",)", 0), 0u) << lines[0];
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["frame_"], 99);
  EXPECT_EQ(first["type_"], "x");
  EXPECT_EQ(first["name"], "Jump");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["value"], "Saved");
  // A worker's event carries the last main-thread stamp.
  EXPECT_EQ(nlohmann::json::parse(lines[2])["frame"], 3);
}

TEST(TraceWriter, UnwritableFileIsAnError) {
  game::testing::TestGame t;
  std::string error;
  EXPECT_FALSE(TraceWriter::Open("/nonexistent-folder/t.jsonl", t.game->engine().time(), error));
  EXPECT_NE(error.find("/nonexistent-folder/t.jsonl"), std::string::npos);
}

TEST(TraceHooks, ProtectedKeys) {
  for (const char* key : {"KESTRELST_E", "TTS_E", "isAdFree", "currentScore", "isGamePlayState", "highestScore0",
                          "highestScore", "UnlockedLevels1", "bestScoreApp422", "RespawnFromDeathAnimId",
                          "spearFearMissionCompleted5", "__FirebaseMessagingToken"})
    EXPECT_TRUE(IsProtectedPreferenceKey(key)) << key;
  for (const char* key : {"KESTRELST", "SessionCount", "deathCounter", "sound", "_E", "highestScoreX", "fbname"})
    EXPECT_FALSE(IsProtectedPreferenceKey(key)) << key;
}

class Collect : public platform::Trace {
public:
  void Event(std::string_view type, const nlohmann::json& fields) override {
    events.push_back({{"type", std::string(type)}, {"fields", fields}});
  }
  bool Enabled() const override { return true; }
  std::vector<nlohmann::json> events;
};

TEST(TraceHooks, ReportPrefsAnalyticsScenesInputAndLogs) {
  game::testing::TestGame t;
  game::Game& game = *t.game;
  Collect c;
  game.trace().AddListener(&c);
  {
    TraceHooks hooks(game, /*traceLog=*/true);
    game.global().set_deathCounter(2);
    game.global().set_KESTRELST(57);  // the scrambled key is shown, its sealed companion is not
    game.prefs().DeleteKey("deathCounter");
    game.analytics().sinks.Record("game_load", {{"session_count", "1"}});
    game.engine().sceneManager().Register("LandscapeScene", [](engine::Scene&) {});
    game.engine().sceneManager().LoadSceneNow("LandscapeScene");
    game.inputController().Enable();
    game.engine().inputFeed().Press("<Keyboard>/space");
    game.engine().inputFeed().SetAxis2D("<Mouse>/position", 3, -4);
    hooks.NoteQueuedInputs(game.engine().inputFeed());
    game.engine().Frame();
    hooks.ReportAppliedInputs();
    game.engine().sceneManager().LoadScene("LandscapeScene");  // built at the end of the next frame
    game.engine().Frame();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "jump";
    clip->samples.assign(441, 0.0f);
    auto& source = game.engine().activeScene()->CreateGameObject("SoundManager").AddComponent<engine::AudioSource>();
    source.PlayOneShot(clip);
    game.log().Info("hello trace");
  }
  game.engine()
      .activeScene()
      ->Find("SoundManager")
      ->GetComponent<engine::AudioSource>()
      ->PlayOneShot(std::make_shared<engine::AudioClip>());  // the hooks are gone: no line
  game.prefs().SetInt("after", 1);                           // the hooks are gone
  game.trace().RemoveListener(&c);

  auto find = [&](std::string_view type, std::string_view key, const nlohmann::json& value) -> const nlohmann::json* {
    for (const auto& e : c.events)
      if (e["type"] == type && e["fields"].contains(key) && e["fields"][std::string(key)] == value) return &e["fields"];
    return nullptr;
  };
  const nlohmann::json* set = find("pref", "key", "deathCounter");
  ASSERT_TRUE(set);
  EXPECT_EQ(*set, (nlohmann::json{{"key", "deathCounter"}, {"op", "set"}, {"kind", "int"}, {"value", 2}}));
  const nlohmann::json* sealed = find("pref", "key", "KESTRELST_E");
  ASSERT_TRUE(sealed);
  EXPECT_FALSE(sealed->contains("value"));
  EXPECT_EQ((*sealed)["sealed"], true);
  EXPECT_TRUE(find("pref", "key", "KESTRELST"));
  EXPECT_TRUE(find("pref", "op", "delete"));
  const nlohmann::json* analytics = find("analytics", "event", "game_load");
  ASSERT_TRUE(analytics);
  EXPECT_EQ((*analytics)["params"]["session_count"], "1");
  EXPECT_TRUE(find("scene", "name", "LandscapeScene"));
  // The requested load, then its build.
  const auto request =
      std::find_if(c.events.begin(), c.events.end(), [](const auto& e) { return e["type"] == "scene_load"; });
  ASSERT_NE(request, c.events.end());
  EXPECT_EQ((*request)["fields"], (nlohmann::json{{"name", "LandscapeScene"}}));
  EXPECT_TRUE(std::any_of(request, c.events.end(),
                          [](const auto& e) { return e["type"] == "scene" && e["fields"]["loads"] == 2; }));
  const nlohmann::json* input = find("input", "action", "MenuSystem/jump");
  ASSERT_TRUE(input);
  EXPECT_EQ((*input)["control"], "<Keyboard>/space");
  // The device side: what the frame applied, after the actions it performed.
  const nlohmann::json* press = find("input", "phase", "press");
  ASSERT_TRUE(press);
  EXPECT_EQ(*press, (nlohmann::json{{"control", "<Keyboard>/space"}, {"phase", "press"}}));
  const nlohmann::json* axis = find("input", "phase", "axis");
  ASSERT_TRUE(axis);
  EXPECT_EQ((*axis)["value"], (nlohmann::json{3.0, -4.0}));
  EXPECT_EQ(game.engine().inputFeed().empty(), true);  // noted, then applied once
  const nlohmann::json* sound = find("sound", "name", "jump");
  ASSERT_TRUE(sound);
  EXPECT_EQ((*sound)["source"], "SoundManager");
  EXPECT_EQ(std::count_if(c.events.begin(), c.events.end(), [](const auto& e) { return e["type"] == "sound"; }), 1);
  EXPECT_TRUE(find("log", "line", "hello trace"));
  EXPECT_FALSE(find("pref", "key", "after"));
}

// The pref events share one fields object between writes: each event must
// carry exactly its own members whatever the one before it held, also for
// a listener that writes while it handles one.
TEST(TraceHooks, EachPrefEventCarriesOnlyItsOwnFields) {
  game::testing::TestGame t;
  game::Game& game = *t.game;
  Collect c;
  class WritesBack : public platform::Trace {
  public:
    explicit WritesBack(platform::PreferenceStore& prefs) : prefs_(prefs) {}
    void Event(std::string_view type, const nlohmann::json& fields) override {
      if (type == "pref" && fields.value("value", nlohmann::json()) == "Ann") prefs_.SetInt("nested", 9);
    }
    bool Enabled() const override { return true; }

  private:
    platform::PreferenceStore& prefs_;
  } writesBack(game.prefs());
  game.trace().AddListener(&writesBack);
  game.trace().AddListener(&c);
  {
    TraceHooks hooks(game, /*traceLog=*/false);
    game.prefs().SetString("fbname", "Ann");  // the listener writes "nested" while this one is handed out
    game.prefs().SetInt("KESTRELST_E", 1);
    game.prefs().DeleteKey("fbname");
    game.prefs().SetFloat("volume", 0.5f);
    game.prefs().SetString("fbname", "Bo");
  }
  game.trace().RemoveListener(&c);
  game.trace().RemoveListener(&writesBack);
  std::vector<nlohmann::json> prefs;
  for (const auto& e : c.events)
    if (e["type"] == "pref") prefs.push_back(e["fields"]);
  const std::vector<nlohmann::json> expected = {
      {{"key", "nested"}, {"op", "set"}, {"kind", "int"}, {"value", 9}},
      {{"key", "fbname"}, {"op", "set"}, {"kind", "text"}, {"value", "Ann"}},
      {{"key", "KESTRELST_E"}, {"op", "set"}, {"kind", "int"}, {"sealed", true}},
      {{"key", "fbname"}, {"op", "delete"}},
      {{"key", "volume"}, {"op", "set"}, {"kind", "float"}, {"value", 0.5}},
      {{"key", "fbname"}, {"op", "set"}, {"kind", "text"}, {"value", "Bo"}},
  };
  EXPECT_EQ(prefs, expected);
}

TEST(EmptyDataFolder, DeletesOnlyTheGamesOwnFiles) {
  TempFolder tmp;
  fs::path dir = tmp.Path() / "data";
  EXPECT_EQ(EmptyDataFolder(dir), "");  // missing is fine
  fs::create_directories(dir / "logs");
  fs::create_directories(dir / "screenshots");
  fs::create_directories(dir / "cache");
  for (const char* name :
       {"preferences.db", "preferences.db-wal", "preferences.db-shm", "preferences.db.corrupt-20240101-120000",
        "device_id", "window.json", "messaging_token", "remote_config_cache.json", "remote_config_cache.json.corrupt"})
    Write(dir / name, "x");
  Write(dir / "logs" / "iron-rampart.log", "x");
  Write(dir / "logs" / "iron-rampart.log.1", "x");
  Write(dir / "screenshots" / "screenshot-0001.png", "x");
  Write(dir / "cache" / "sounds-1234.bin", "x");
  EXPECT_EQ(EmptyDataFolder(dir), "");
  EXPECT_FALSE(fs::exists(dir / "preferences.db"));
  EXPECT_FALSE(fs::exists(dir / "logs"));
  EXPECT_TRUE(fs::exists(dir / "screenshots" / "screenshot-0001.png"));
  EXPECT_TRUE(fs::exists(dir / "cache" / "sounds-1234.bin"));

  // A reinstall: the game's files go, the online services' accounts stay.
  for (const char* name : {"preferences.db", "games_service.json", "sandbox_store.json", "cloud_leaderboard.json"})
    Write(dir / name, "x");
  EXPECT_EQ(EmptyDataFolder(dir, /*keepServiceAccounts=*/true), "");
  EXPECT_FALSE(fs::exists(dir / "preferences.db"));
  for (const char* name : {"games_service.json", "sandbox_store.json", "cloud_leaderboard.json"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_EQ(EmptyDataFolder(dir), "");
  EXPECT_FALSE(fs::exists(dir / "games_service.json"));

  Write(dir / "preferences.db", "x");
  Write(dir / "notes.txt", "mine");
  std::string problem = EmptyDataFolder(dir);
  EXPECT_NE(problem.find("notes.txt"), std::string::npos) << problem;
  EXPECT_NE(problem.find("nothing was deleted"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "preferences.db"));
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));

  fs::remove(dir / "notes.txt");
  fs::create_directories(dir / "logs");
  Write(dir / "logs" / "other.txt", "x");
  EXPECT_NE(EmptyDataFolder(dir).find("other.txt"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "preferences.db"));
}

// A scene whose one controller counts jumps into a preference and reports a
// random roll for each: the record -> replay round trip has to reproduce both.
class Jumper : public engine::Behaviour {
public:
  explicit Jumper(game::Game& game) : game_(game) {}

protected:
  void Start() override {
    listener_ = game_.inputController().MenuSystem().jump.AddPerformed([this](const auto&) {
      auto& prefs = game_.prefs();
      prefs.SetInt("jumps", prefs.GetInt("jumps") + 1);
      game_.trace().Event("jump", {{"roll", game_.random().Range(0, 1000)}});
    });
  }
  void OnDestroy() override { game_.inputController().MenuSystem().jump.Remove(listener_); }

private:
  game::Game& game_;
  int listener_ = 0;
};

void JumperSetup(game::Game& game) {
  game.inputController().Enable();
  game.engine().sceneManager().Register(
      "JumperScene", [&game](engine::Scene& scene) { scene.CreateGameObject("Jumper").AddComponent<Jumper>(game); });
  game.engine().sceneManager().LoadSceneNow("JumperScene");
}

AppOptions Headless(const fs::path& dataDir, uint64_t seed = 5) {
  AppOptions o;
  o.headless = true;
  o.seed = seed;
  o.dataDir = dataDir.string();
  o.freshData = true;
  return o;
}

TEST(RunApp, RecordThenReplayReachesTheSameTrace) {
  TempFolder tmp;
  Write(tmp.Path() / "play.script",
        "wait 7 frames\ntap <Keyboard>/space\nwait 3 frames\npress <Keyboard>/space\nwait 1 frame\n"
        "release <Keyboard>/space\naxis <Mouse>/position 12.25 -3\nwait 0.5\ntap <Keyboard>/space\nwait 20 frames\n");
  std::ostringstream out, err;

  AppOptions first = Headless(tmp.Path() / "a");
  first.scriptFile = (tmp.Path() / "play.script").string();
  first.recordFile = (tmp.Path() / "recorded.script").string();
  first.traceFile = (tmp.Path() / "first.jsonl").string();
  ASSERT_EQ(RunApp(first, out, err, JumperSetup), kExitOk) << err.str();

  AppOptions replay = Headless(tmp.Path() / "b");
  replay.scriptFile = first.recordFile;
  replay.traceFile = (tmp.Path() / "replay.jsonl").string();
  ASSERT_EQ(RunApp(replay, out, err, JumperSetup), kExitOk) << err.str();

  const auto recorded = Lines(first.recordFile);
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "wait 7 frames"), recorded.end());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "axis <Mouse>/position 12.25 -3"), recorded.end());
  const auto a = Lines(first.traceFile), b = Lines(replay.traceFile);
  EXPECT_EQ(a, b);
  int jumps = 0;
  for (const auto& e : JsonLines(first.traceFile)) jumps += e["type"] == "jump";
  EXPECT_EQ(jumps, 3);
  // The same end state: the store of the replay holds the same count.
  auto again = Headless(tmp.Path() / "b");
  again.freshData = false;
  Write(tmp.Path() / "check.script", "expect pref jumps 3\n");
  again.scriptFile = (tmp.Path() / "check.script").string();
  EXPECT_EQ(RunApp(again, out, err, {}), kExitOk) << err.str();
}

// A bot session of ten minutes (the real game: boot, castle map, battles,
// results screens and their buttons) recorded, then replayed from the
// recording alone without the bot: the two traces agree line for line. Left
// out of the comparison are what only the bot's run writes (its walker's
// `bot_click` lines) and the device id in the analytics events, which each
// fresh data folder makes anew.
TEST(RunApp, BotSessionReplaysExactly) {
  TempFolder tmp;
  std::ostringstream out, err;
  AppOptions first = Headless(tmp.Path() / "a", 1);
  // The calendar time runs with the virtual clock (reminders and dates stored).
  first.wallClockStart = platform::DateTime{2026, 3, 1, 9, 0, 0};
  // One press in twenty wrong: the bot dies often, and draws from its own generator.
  first.bot = BotOptions{250, 0.05};
  first.seconds = 600;
  first.recordFile = (tmp.Path() / "bot.script").string();
  first.traceFile = (tmp.Path() / "bot.jsonl").string();
  ASSERT_EQ(RunApp(first, out, err), kExitOk) << err.str();

  AppOptions replay = Headless(tmp.Path() / "b", 1);
  replay.wallClockStart = first.wallClockStart;
  replay.scriptFile = first.recordFile;
  replay.traceFile = (tmp.Path() / "replay.jsonl").string();
  EXPECT_EQ(RunApp(replay, out, err), kExitOk) << err.str();

  const std::regex udid(R"("udid":"[0-9a-f]+")");
  auto comparable = [&](const fs::path& path) {
    std::vector<std::string> lines;
    for (const auto& line : Lines(path))
      if (line.find(R"("type":"bot_click")") == std::string::npos)
        lines.push_back(std::regex_replace(line, udid, R"("udid":"")"));
    return lines;
  };
  const auto a = comparable(first.traceFile), b = comparable(replay.traceFile);
  // The session went through more than one battle and its screens.
  int clicks = 0, deaths = 0;
  for (const auto& e : JsonLines(first.traceFile)) {
    clicks += e["type"] == "bot_click";
    deaths += e["type"] == "death";
  }
  EXPECT_GE(clicks, 6);
  EXPECT_GE(deaths, 5);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.size(), b.size());
  const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (differ.first != a.end() || differ.second != b.end())
    ADD_FAILURE() << "the traces first differ at line " << (differ.first - a.begin() + 1)
                  << ":\n  bot:    " << (differ.first != a.end() ? *differ.first : "(end)")
                  << "\n  replay: " << (differ.second != b.end() ? *differ.second : "(end)");
}

// Input latency in frames: a key queued before frame F is applied in F, the
// state it changes changes in F, and F's summary (written before F is drawn
// and presented) follows both - no frame is added on the way.
TEST(RunApp, AKeyChangesTheStateInTheFrameThatAppliesIt) {
  TempFolder tmp;
  Write(tmp.Path() / "press.script", "wait 5 frames\ntap <Keyboard>/space\nwait 3 frames\n");
  AppOptions o = Headless(tmp.Path() / "data");
  o.scriptFile = (tmp.Path() / "press.script").string();
  o.traceFile = (tmp.Path() / "t.jsonl").string();
  o.traceFrames = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunApp(o, out, err, JumperSetup), kExitOk) << err.str();
  const auto events = JsonLines(o.traceFile);
  auto at = [&](auto pred) { return std::find_if(events.begin(), events.end(), pred) - events.begin(); };
  const auto press = at([](const auto& e) { return e["type"] == "input" && e.value("phase", "") == "press"; });
  const auto jump = at([](const auto& e) { return e["type"] == "jump"; });
  ASSERT_LT(press, static_cast<long>(events.size()));
  ASSERT_LT(jump, static_cast<long>(events.size()));
  const int64_t frame = events[static_cast<size_t>(press)]["frame"];
  EXPECT_EQ(frame, 6);  // queued after 5 frames, applied in the 6th
  EXPECT_EQ(events[static_cast<size_t>(jump)]["frame"], frame);
  const auto summary = at([&](const auto& e) { return e["type"] == "frame" && e["frame"] == frame; });
  EXPECT_GT(summary, jump);
  EXPECT_GT(summary, press);
}

// A whole session (boot, map, a bot's run to the results, the map again)
// with best scores a player could not reach by chance: no log line shows a
// sealed value or a secret of the build.
TEST(RunApp, SealedValuesAndSecretsNeverReachTheLog) {
  TempFolder tmp;
  auto logs = std::make_shared<platform::CaptureSink>();
  const std::string best = "7314159";
  AppOptions o = Headless(tmp.Path() / "data");
  o.bot = BotOptions{};
  o.seconds = 90;
  std::ostringstream out, err;
  const int code = RunApp(o, out, err, [&](game::Game& game) {
    game.log().AddSink(logs);
    game::Global& g = game.global();
    g.prefs().SetString("SFEAR_E", g.aesEncryption().EncryptLong(7314159));  // an older version's best
    g.LoadLevelHighScore();
    g.levelHighestScore = {0, 7314159, 7314159};  // castle 0 at 0: the bot's run beats it
    g.SaveLevelHighScore();
    g.SaveBestScoreFromApp42(1, best);
    EXPECT_EQ(g.getBestScoreFromApp42(1), best);
  });
  EXPECT_EQ(code, kExitOk) << err.str();
  const platform::BuildSettingsResult loaded = platform::LoadBuildSettings(IR_SOURCE_DIR "/assets/build_settings.json");
  ASSERT_TRUE(loaded.settings) << loaded.error;
  const platform::BuildSettings& secrets = *loaded.settings;
  const std::vector<std::string> hidden = {best,
                                           secrets.sealingPassword,
                                           secrets.sealingSalt,
                                           secrets.sealingVector,
                                           secrets.analyticsKey,
                                           secrets.cloudApiKey,
                                           secrets.cloudSecretKey,
                                           std::to_string(secrets.scrambleMask)};
  const auto lines = logs->Lines();
  for (const std::string& line : lines) {
    for (const std::string& value : hidden) EXPECT_EQ(line.find(value), std::string::npos) << line;
  }
  // The lines that once carried the values are still written.
  for (const char* line :
       {"Data Load: Spear Fear High-score: (sealed) loaded from previous version",
        "RAM: High-score updated to Player pref: (sealed).", "Save Score to App42 for Level: 1 Score: (sealed)",
        "Updating Highscore to UI for Level 1 with score: (sealed)",
        "RAM: Update High-score for level 0 to (sealed)"}) {
    EXPECT_TRUE(logs->Contains(line)) << line;
  }
}

TEST(RunApp, ExitCodes) {
  TempFolder tmp;
  Write(tmp.Path() / "fails.script", "wait 2 frames\nexpect pref missing 1\n");
  Write(tmp.Path() / "bad.script", "wait 2 frames\nfly\n");
  Write(tmp.Path() / "long.script", "wait 5\n");
  Write(tmp.Path() / "sheet.json", "{ not json");
  Write(tmp.Path() / "remote_truncated.json", "{\"values\": ");
  Write(tmp.Path() / "games_bad.json", "{\"signIn\": \"perhaps\"}");
  Write(tmp.Path() / "remote_huge.json", "{\"values\": {\"x\": 1e400}}");
  fs::create_directories(tmp.Path() / "foreign");
  Write(tmp.Path() / "foreign" / "thesis.tex", "x");

  struct Case {
    std::function<void(AppOptions&)> edit;
    int code;
    std::string err;
  };
  const std::vector<Case> cases = {
      {[](AppOptions&) {}, kExitOk, ""},
      {[&](AppOptions& o) { o.scriptFile = (tmp.Path() / "fails.script").string(); }, kExitScriptFailed,
       "script:2: expect pref missing 1: expected pref missing = int 1, found no such key"},
      {[&](AppOptions& o) { o.scriptFile = (tmp.Path() / "bad.script").string(); }, kExitBadCommandLine,
       "script:2: fly: unknown command"},
      {[&](AppOptions& o) { o.scriptFile = (tmp.Path() / "none.script").string(); }, kExitBadCommandLine,
       "cannot read"},
      {[&](AppOptions& o) {
         o.scriptFile = (tmp.Path() / "long.script").string();
         o.seconds = 1;
       },
       kExitScriptFailed, "found the run ended (--seconds 1 was reached)"},
      {[&](AppOptions& o) { o.dataDir = (tmp.Path() / "foreign").string(); }, kExitStartupFailed, "thesis.tex"},
      {[&](AppOptions& o) { o.traceFile = "/nonexistent-folder/t.jsonl"; }, kExitStartupFailed, "--trace"},
      {[&](AppOptions& o) { o.recordFile = "/nonexistent-folder/r.script"; }, kExitStartupFailed, "--record"},
      {[&](AppOptions& o) { o.checkBalanceFile = (tmp.Path() / "sheet.json").string(); }, kExitScriptFailed, ""},
      {[&](AppOptions& o) { o.help = true; }, kExitOk, ""},
      // A file named on the command line that cannot be used stops the start.
      {[&](AppOptions& o) { o.remoteConfigFile = (tmp.Path() / "remote_truncated.json").string(); }, kExitStartupFailed,
       "--remote-config: " + (tmp.Path() / "remote_truncated.json").string() + ": not valid JSON"},
      {[&](AppOptions& o) { o.remoteConfigFile = (tmp.Path() / "remote_huge.json").string(); }, kExitStartupFailed,
       "a number is out of range"},
      {[&](AppOptions& o) { o.remoteConfigFile = (tmp.Path() / "absent.json").string(); }, kExitStartupFailed,
       "absent.json: cannot be opened"},
      {[&](AppOptions& o) { o.gamesServiceFile = (tmp.Path() / "games_bad.json").string(); }, kExitStartupFailed,
       "--games-service: " + (tmp.Path() / "games_bad.json").string() + ": \"signIn\" must be one of"},
      // The boot stops on a sheet that does not parse; the headless run ends at once with the reason.
      {[&](AppOptions& o) {
         o.balanceSheetFile = (tmp.Path() / "sheet.json").string();
         o.seconds = 30;
       },
       kExitStartupFailed, "the balance sheet cannot be used: " + (tmp.Path() / "sheet.json").string()},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    AppOptions o = Headless(tmp.Path() / ("data" + std::to_string(i)));
    o.seconds = 0.5;
    cases[i].edit(o);
    std::ostringstream out, err;
    EXPECT_EQ(RunApp(o, out, err), cases[i].code) << "case " << i << ": " << err.str();
    EXPECT_NE(err.str().find(cases[i].err), std::string::npos) << "case " << i << ": " << err.str();
  }
}

// The letterbox: a window that is not 16:9 shows the scene camera's colour
// (the battle screen's fillCamera, the castle's colour) around the view, and
// --window-size sets the headless picture's size.
TEST(RunApp, EdgesOutsideTheViewTakeTheCamerasColour) {
#if !__has_include(<SDL.h>)
  GTEST_SKIP() << "this build draws no pictures (built without the SDL frontend)";
#endif
  TempFolder tmp;
  AppOptions o = Headless(tmp.Path() / "data");
  o.windowWidth = 1280;
  o.windowHeight = 1000;
  o.screenshotFile = (tmp.Path() / "shot.png").string();
  o.screenshotAt = 0.1;
  o.seconds = 0.2;
  std::ostringstream out, err;
  ASSERT_EQ(RunApp(o, out, err,
                   [](game::Game& game) {
                     game.engine().sceneManager().Register("Tinted", [](engine::Scene& scene) {
                       scene.CreateGameObject("Main Camera").AddComponent<engine::Camera>().backgroundColor =
                           engine::Color::RGBA8(231, 232, 153);
                     });
                     game.engine().sceneManager().LoadSceneNow("Tinted");
                   }),
            kExitOk)
      << err.str();
  frontend::RgbaImage img;
  ASSERT_EQ(frontend::ReadPng(o.screenshotFile, img), "");
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 1000);
  for (int y : {5, 995}) {  // the bars above and below the view (y 140..860)
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * 1280 + 640) * 4];
    EXPECT_EQ(p[0], 231) << y;
    EXPECT_EQ(p[1], 232) << y;
    EXPECT_EQ(p[2], 153) << y;
  }
}

// The whole file as bytes.
std::string AppFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The line that a damaged store was moved aside is logged while the game is
// made, before the trace listens; --trace-log still shows it.
TEST(RunApp, StoreMovedAsideReachesTheTraceLog) {
  TempFolder tmp;
  fs::create_directories(tmp.Path() / "data");
  Write(tmp.Path() / "data" / "preferences.db", "this is not a database, but it is long enough to have a header");
  AppOptions o = Headless(tmp.Path() / "data");
  o.freshData = false;
  o.seconds = 0.2;
  o.traceFile = (tmp.Path() / "t.jsonl").string();
  o.traceLog = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunApp(o, out, err), kExitOk) << err.str();
  bool found = false;
  for (const auto& line : JsonLines(tmp.Path() / "t.jsonl")) {
    if (line["type"] == "log" && line["level"] == "Error" &&
        line["line"].get<std::string>().find("moved it to") != std::string::npos)
      found = true;
  }
  EXPECT_TRUE(found);
}

// A store that cannot be opened for the moment (no file descriptor left)
// stops the start with exit 3 and stays exactly as it was.
TEST(RunApp, StoreThatCannotBeOpenedNowStopsTheStartUntouched) {
  TempFolder tmp;
  const fs::path data = tmp.Path() / "data";
  AppOptions o = Headless(data);
  o.seconds = 0.5;
  std::ostringstream out, err;
  ASSERT_EQ(RunApp(o, out, err), kExitOk) << err.str();
  const std::string before = AppFileBytes(data / "preferences.db");
  ASSERT_FALSE(before.empty());

  o.freshData = false;
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowest = ::dup(0);
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  // Room for the log file and one file at a time (the settings, the input
  // asset), not for the store with its -wal and -shm files.
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest + 2);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::ostringstream out2, err2;
  const int code = RunApp(o, out2, err2);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(code, kExitStartupFailed);
  EXPECT_NE(err2.str().find("Too many open files"), std::string::npos) << err2.str();
  EXPECT_EQ(AppFileBytes(data / "preferences.db"), before);
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
}

// SIGTERM runs the same quit path as the in-game exit: back on the castle
// map after leaving a battle before its start, the saved state says "not
// in a battle", and the session's play time is saved.
TEST(RunApp, StopSignalRunsTheQuitPath) {
  TempFolder tmp;
  Write(tmp.Path() / "play.script",
        "wait-until screen LevelSelectionState timeout 20\nwait 0.5\nclick Castle0\n"
        "wait-until screen InGameMenuState\nwait 1.5\ntap <Keyboard>/escape\n"
        "wait-until screen LevelSelectionState\nwait 100000\n");
  const fs::path data = tmp.Path() / "data";
  AppOptions o = Headless(data);
  o.scriptFile = (tmp.Path() / "play.script").string();
  o.traceFile = (tmp.Path() / "t.jsonl").string();
  std::atomic<bool> done{false};
  std::thread stopper([&] {
    // The second castle-map entry is in the trace: the player is back from
    // the battle.
    while (!done) {
      int maps = 0;
      for (const auto& line : Lines(tmp.Path() / "t.jsonl"))
        if (line.find(R"("type":"screen")") != std::string::npos &&
            line.find(R"("to":"LevelSelectionState")") != std::string::npos)
          ++maps;
      if (maps >= 2) {
        ::kill(::getpid(), SIGTERM);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::ostringstream out, err;
  const int code = RunApp(o, out, err);
  done = true;
  stopper.join();
  EXPECT_EQ(code, kExitScriptFailed);
  EXPECT_NE(err.str().find("a stop signal arrived"), std::string::npos) << err.str();

  platform::Logger log;
  platform::FakeWallClock clock;
  auto opened = platform::OpenSqlitePreferenceStore(data, log, clock);
  ASSERT_TRUE(opened.store) << opened.error;
  auto settings = platform::LoadBuildSettings((fs::path(IR_SOURCE_DIR) / "assets" / "build_settings.json").string());
  ASSERT_TRUE(settings.settings) << settings.error;
  game::Global g(*opened.store, *settings.settings, log);
  g.LoadGamePrefs();
  EXPECT_FALSE(g.isGamePlayState);
  EXPECT_GT(g.SessionDurationForFlurry(), 0.0f);
}

}  // namespace
}  // namespace ir::app
