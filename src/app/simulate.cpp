/*
 * Plays a batch of headless games and hands their results to the report functions. RunSimulation
 * turns the command line into a SimulationSetup and checks the balance sheet before SimulateRuns
 * starts its workers. Each worker claims a run number, and SimulateOne creates a game, opens the
 * castle and steps frames in PlayRun. During those frames RunObserver, a trace listener, writes
 * what it hears into the run's SimulatedRun. The setup is shared read-only, and each result slot
 * is written by one worker, so the claim counter is the only thing workers contend for.
 */
#include "app/simulate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/asset_location.h"
#include "app/bot_screen_walker.h"
#include "content/boot/loading_scene.h"
#include "content/scene_registry.h"
#include "engine/scene.h"
#include "game/battle/player_bot.h"
#include "game/core/game.h"
#include "game/state/config_response.h"

namespace ir::app {
namespace {

// Reads what one run reached from the game's trace events: the attacks'
// difficulty steps, the slain dragons, the death (and a revive that undoes
// it), and the walker's click that started the castle.
class RunObserver final : public platform::Trace {
public:
  // Holds references to the clock and the run, so both must outlive the observer.
  RunObserver(const engine::Time& time, std::string castleButton, SimulatedRun& run)
      : time_(time), castleButton_(std::move(castleButton)), run_(run) {}

  // Wave, score and dragons keep the highest value heard, so an event without the field, read as
  // 0, cannot lower them.
  void Event(std::string_view type, const nlohmann::json& fields) override {
    if (type == "attack") {
      lastStep_ = fields.value("step", -1);
      run_.wave = std::max(run_.wave, fields.value("wave", 0));
    } else if (type == "wave_end") {
      run_.score = std::max(run_.score, fields.value("score", int64_t{0}));
    } else if (type == "dragon_slain") {
      run_.dragonsSlain = std::max(run_.dragonsSlain, fields.value("killed", 0));
    } else if (type == "death") {
      run_.died = true;
      run_.deathKind = fields.value("type", -1);
      run_.deathName = fields.value("name", std::string());
      // The step comes from the last attack event before the death; it is -1 if that attack gave
      // none or no attack came.
      run_.deathStep = lastStep_;
      // The death event's own wave and score replace the highest so far, which stay only where the
      // event lacks the field.
      run_.wave = fields.value("wave", run_.wave);
      run_.score = fields.value("score", run_.score);
      deathAt_ = time_.realtimeSinceStartup();
    } else if (type == "revive") {
      // Only the flag is cleared, which makes PlayedSeconds count up to now again; the kind, name
      // and step stay until a later death overwrites them.
      run_.died = false;
    } else if (type == "bot_click" && !startedAt_ && fields.value("button", std::string()) == castleButton_) {
      startedAt_ = time_.realtimeSinceStartup();
    }
  }
  bool Enabled() const override { return true; }

  bool started() const { return startedAt_.has_value(); }
  // Game seconds from the castle's start to the death (or to now).
  double PlayedSeconds() const {
    // Before the castle starts this is 0, so the time spent on boot and map does not count towards
    // the cap.
    if (!startedAt_) return 0;
    return (run_.died ? deathAt_ : time_.realtimeSinceStartup()) - *startedAt_;
  }

private:
  const engine::Time& time_;
  std::string castleButton_;
  SimulatedRun& run_;
  int lastStep_ = -1;
  double deathAt_ = 0;
  std::optional<double> startedAt_;
};

// Opens the chosen castle in the new game's store as a purchase does (the
// map locks a castle again unless it is bought or its score is reached).
void OpenCastle(game::Game& game, int castle) {
  // Castle 0 has no purchase flag here, and its index, castle - 1, would wrap to a huge number.
  // Castle 2 sets isPurchasedLevel3 and slot 1.
  if (castle == 0) return;
  game::Global& g = game.global();
  if (castle == 1) g.isPurchasedLevel2 = true;
  if (castle == 2) g.isPurchasedLevel3 = true;
  g.levelsUnlocked[static_cast<std::size_t>(castle - 1)] = true;
  g.SaveUnlockedLevels();
  g.SaveGamePrefs();
}

std::unique_ptr<game::Game> CreateRunGame(const SimulationSetup& setup, uint64_t seed, std::string& error) {
  game::GameOptions options;
  options.assetsDir = setup.assetsDir;  // no data, log or cache folder: nothing is written
  options.seed = seed;
  // A fixed start date keeps the real time at which a batch is launched out of the game's wall
  // clock.
  options.wallClockStart = platform::DateTime{2026, 3, 1, 9, 0, 0};
  // Offline: no ads, no revive offer, no remote values.
  options.network = platform::NetworkReachability::NotReachable;
  options.headless = true;
  options.balanceSheetFile = setup.balanceSheet;
  return game::Game::Create(options, game::GameParts{}, error);
}

// Plays frames until the results follow the hero's death, or the cap.
void PlayRun(const SimulationSetup& setup, game::Game& game, SimulatedRun& run) {
  // Castle 1 gives "Castle1", the text a bot_click event must carry in its button field for the
  // observer to start timing.
  const std::string castleButton = fmt::format("Castle{}", setup.castle);
  RunObserver observer(game.engine().time(), castleButton, run);
  // Listening begins before the first scene loads, so no event of the run is missed. The observer
  // lives on this stack, hence its removal at the end.
  game.trace().AddListener(&observer);
  game::PlayerBotSettings settings;
  settings.reactionMs = setup.reactionMs;
  settings.errorRate = static_cast<float>(setup.errorRate);
  // The bot shares the run's seed with the game, so one number identifies both.
  game::PlayerBot bot(game.engine(), run.seed, settings);
  BotScreenWalker walker(game, nullptr, setup.castle);
  game.engine().sceneManager().LoadSceneNow(content::kLoadingSceneName);
  const double cap = setup.capMinutes * 60.0;
  // A game that never reaches the castle (a refused balance sheet) stops too.
  const double startCap = 120.0;
  const engine::Time& time = game.engine().time();
  while (!game.engine().quitRequested()) {
    game.Frame();
    bot.Update();
    walker.Update();
    // A death alone does not end the loop, because a revive event may still clear the flag; the
    // run ends once the death menu is reached with the flag set.
    if (run.died && game.global().currentStateID == game::StateID::DeathMenuState) break;
    // With capMinutes at 60 this stops a living hero after 3600 played seconds.
    if (observer.PlayedSeconds() >= cap) break;
    // PlayedSeconds stays 0 until the castle starts, so a run stuck before that needs this limit
    // on the clock since startup.
    if (!observer.started() && time.realtimeSinceStartup() >= startCap) {
      run.error = fmt::format("castle {} had not started after {} game seconds", setup.castle, startCap);
      break;
    }
  }
  run.minutes = observer.PlayedSeconds() / 60.0;
  game.trace().RemoveListener(&observer);
}

}  // namespace

SimulatedRun SimulateOne(const SimulationSetup& setup, uint64_t seed) {
  SimulatedRun run;
  run.seed = seed;
  try {
    std::unique_ptr<game::Game> game = CreateRunGame(setup, seed, run.error);
    if (!game) return run;
    content::RegisterScenes(*game);
    // The castle has to be open before PlayRun, where the walker looks for its way into it.
    OpenCastle(*game, setup.castle);
    PlayRun(setup, *game, run);
    // A boot failure replaces the "had not started" message PlayRun may have left, as it names the
    // cause. It is asked for before Shutdown, while the game is still up.
    if (std::optional<std::string> failure = content::BootFailure(*game))
      run.error = "the balance sheet cannot be used: " + *failure;
    game->Shutdown();
  } catch (const std::exception& e) {
    // An exception leaving a thread's function would end the whole process, so it becomes this
    // run's error and the other runs go on.
    run.error = e.what();
  }
  return run;
}

std::vector<SimulatedRun> SimulateRuns(const SimulationSetup& setup, unsigned threads) {
  // A negative count becomes 0 before the cast, which would otherwise turn -1 into an enormous
  // size.
  const auto count = static_cast<std::size_t>(std::max(setup.runs, 0));
  std::vector<SimulatedRun> runs(count);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic increment gives each index to one worker, and a worker that finishes early simply
    // takes the next. The seed depends on the index, not on the thread, so results land in seed
    // order.
    for (std::size_t i = next++; i < count; i = next++) runs[i] = SimulateOne(setup, setup.firstSeed + i);
  };
  // std::thread, not std::jthread: the browser build's library has no jthread.
  std::vector<std::thread> workers;
  // Never more workers than runs: 8 threads for 3 runs start 3. With 0 runs the inner max keeps
  // the upper bound at 1, since clamp needs it not below the lower one, and the single worker
  // returns at once.
  const std::size_t n = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
  workers.reserve(n);
  for (std::size_t t = 0; t < n; ++t) workers.emplace_back(work);
  // The workers refer to locals of this function, so all must finish before it returns.
  for (std::thread& worker : workers) worker.join();
  return runs;
}

int RunSimulation(const AppOptions& options, std::ostream& out, std::ostream& err) {
  // capMinutes is not set from the options, so it keeps its default of 60.
  SimulationSetup setup;
  setup.runs = options.simulateRuns;
  setup.castle = options.castle;
  const BotOptions bot = options.bot.value_or(BotOptions{});
  setup.reactionMs = bot.reactionMs;
  setup.errorRate = bot.errorRate;
  setup.firstSeed = options.seed.value_or(1);
  setup.balanceSheet = options.balanceSheetFile;
  const AssetLookup assets =
      FindAssetsFolder(RunningExecutable(), IR_INSTALLED_ASSETS, std::filesystem::path(IR_SOURCE_DIR) / "assets");
  if (assets.folder.empty()) {
    err << "iron-rampart: the game's data files are missing: no balance_sheet.json in " << assets.tried << "\n";
    return kExitStartupFailed;
  }
  setup.assetsDir = assets.folder;
  // A sheet that does not load is told once, before any run starts.
  std::ostringstream check;
  // An empty name stands for the sheet in the assets folder, so the check needs the full path
  // spelled out.
  const std::string sheet =
      setup.balanceSheet.empty() ? (setup.assetsDir / "balance_sheet.json").string() : setup.balanceSheet;
  if (game::CheckBalanceSheet(sheet, check) != 0) {
    err << "iron-rampart: --simulate: the balance sheet cannot be used:\n" << check.str();
    return kExitStartupFailed;
  }
  const auto start = std::chrono::steady_clock::now();
  // hardware_concurrency may return 0 when the number of cores is unknown.
  const std::vector<SimulatedRun> runs = SimulateRuns(setup, std::max(1U, std::thread::hardware_concurrency()));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (options.json)
    out << SimulationJson(setup, runs, wall).dump(2) << "\n";
  else
    out << SimulationTable(setup, runs, wall);
  // One failed run is enough for a failing exit code, though the full report has been written by
  // then.
  const bool anyFailed = std::any_of(runs.begin(), runs.end(), [](const SimulatedRun& r) { return !r.error.empty(); });
  return anyFailed ? kExitStartupFailed : kExitOk;
}

}  // namespace ir::app
