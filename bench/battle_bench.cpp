// One simulated hour of bot-played battles per castle in the whole game,
// headless, as `iron-rampart --headless --bot` plays them: the real boot,
// the main scene with its battle screen and the results screens, the player
// bot in the battles and the app's screen walker choosing the castle and the
// retry, with the real SQLite store in a fresh folder. Castles 1 and 2 are
// opened in the new store as a purchase opens them. The hour is counted
// from the castle's first battle screen (the boot and the castle map before
// it drop out). Reports simulated seconds per wall second (budget: at least
// 5,000) and the results screens reached.
//
//   battle_bench                      the benchmark
//   battle_bench --screenshots DIR    writes battle-spear-fear.png,
//                                     battle-cannon-kaboom.png and
//                                     battle-dragon-burp.png into DIR through
//                                     the headless frontend (the battle alone,
//                                     BattleStage), then exits
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/bot_screen_walker.h"
#include "bench_data_folder.h"
#include "content/battle/battle_stage.h"
#include "content/scene_registry.h"
#include "frontend/frontend.h"
#include "game/battle/ai_handler.h"
#include "game/battle/player_bot.h"
#include "game/core/game.h"
#include "game/state/global.h"

namespace {

using namespace ir;

// `dataDir` empty: the memory store (the screenshots).
std::unique_ptr<game::Game> MakeGame(const std::filesystem::path& dataDir = {}) {
  game::GameOptions options;
  options.seed = 1;
  options.dataDir = dataDir;
  std::string error;
  auto g = game::Game::Create(options, {}, error);
  if (!g) std::fprintf(stderr, "battle_bench: the game could not start: %s\n", error.c_str());
  return g;
}

// Opens the castle in the store as its purchase does, before the boot reads
// it (the castle map locks a castle that is neither bought nor earned).
void OpenCastle(game::Game& g, int castle) {
  if (castle == 0) return;
  game::Global& global = g.global();
  if (castle == 1) global.isPurchasedLevel2 = true;
  if (castle == 2) global.isPurchasedLevel3 = true;
  global.levelsUnlocked[static_cast<std::size_t>(castle - 1)] = true;
  global.SaveUnlockedLevels();
  global.SaveGamePrefs();
}

void BM_BotBattleHour(benchmark::State& state) {
  const int castle = static_cast<int>(state.range(0));
  constexpr double kHour = 3600;
  // The boot and the walker's wait on the map take a few seconds.
  constexpr double kStartCap = 120;
  for (auto _ : state) {
    bench::BenchDataFolder folder;
    auto g = folder.path().empty() ? nullptr : MakeGame(folder.path());
    if (!g) {
      state.SkipWithError("no game");
      return;
    }
    content::RegisterScenes(*g);
    OpenCastle(*g, castle);
    g->engine().sceneManager().LoadSceneNow(content::kLoadingSceneName);
    game::PlayerBot bot(g->engine(), g->seed(), {250, 0});
    app::BotScreenWalker walker(*g, nullptr, castle);
    const engine::Time& time = g->engine().time();
    const game::StateID& screen = g->global().currentStateID;
    const auto step = [&] {
      g->Frame();
      bot.Update();
      walker.Update();
    };
    while (screen != game::StateID::InGameMenuState && time.realtimeSinceStartup() < kStartCap) step();
    if (screen != game::StateID::InGameMenuState) {
      state.SkipWithError("the castle's battle did not start");
      return;
    }
    const double end = time.realtimeSinceStartup() + kHour;
    int64_t results = 0;
    game::StateID last = screen;
    const auto wallStart = std::chrono::steady_clock::now();
    while (time.realtimeSinceStartup() < end) {
      step();
      if (screen != last && screen == game::StateID::DeathMenuState) ++results;
      last = screen;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.SetIterationTime(wall);
    state.counters["sim_s_per_wall_s"] = wall > 0 ? kHour / wall : 0;
    state.counters["results_screens"] = static_cast<double>(results);
    state.counters["bot_clicks"] = walker.clicks();
  }
}
BENCHMARK(BM_BotBattleHour)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"castle"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// Plays each castle for a while with the bot and saves a frame where the
// attack is in the air.
int Screenshots(const std::filesystem::path& dir) {
  static const char* kFiles[3] = {"battle-spear-fear.png", "battle-cannon-kaboom.png", "battle-dragon-burp.png"};
  // Seconds of play before the picture is taken, and the attack it waits
  // for then (-1: any): a spear in Spear Fear, a bomb in Cannon Kaboom, a
  // fireball in Dragon Burp.
  static const double kAfter[3] = {21, 26, 75};
  static const int kKind[3] = {-1, game::kRightBomb, game::kFireBall};
  std::filesystem::create_directories(dir);
  int failures = 0;
  for (int castle = 0; castle < 3; ++castle) {
    auto g = MakeGame();
    if (!g) return 1;
    frontend::FrontendOptions fo;
    fo.headless = true;
    auto fe = frontend::CreateHeadlessFrontend(fo, g->log());
    if (!fe) {
      std::fprintf(stderr, "battle_bench: no headless frontend\n");
      return 1;
    }
    content::BattleStage stage(*g);
    game::PlayerBot bot(g->engine(), g->seed(), {0, 0});
    stage.afterFrame.push_back([&] { bot.Update(); });
    stage.Load(castle);
    fe->SetFillColor(stage.world().fillColor);
    auto& ai = stage.director();
    stage.RunUntil([] { return false; }, kAfter[castle]);
    // The projectile on its way: in the air and shown.
    const int kind = kKind[castle];
    stage.RunUntil(
        [&] {
          bool ofKind = kind < 0 || ai.currentAINumber == kind ||
                        (kind == game::kRightBomb && ai.currentAINumber == game::kLeftBomb);
          return ai.isAIWorking && !ai.wait_For_Wave && ofKind;
        },
        60);
    stage.RunUntil([] { return false; }, castle == 1 ? 0.45 : 0.2);
    fe->Render(g->engine().activeScene());
    std::filesystem::path file = dir / kFiles[castle];
    if (std::string problem = fe->SaveScreenshot(file); !problem.empty()) {
      std::fprintf(stderr, "battle_bench: %s: %s\n", file.string().c_str(), problem.c_str());
      ++failures;
    } else {
      std::printf("%s (wave %d, score %d)\n", file.string().c_str(), ai.waveNumber, ai.Total_Enemies_Killed);
    }
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--screenshots") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "battle_bench: --screenshots needs a folder\n");
        return 2;
      }
      return Screenshots(argv[i + 1]);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
