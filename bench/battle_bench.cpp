// One simulated hour of a bot-played battle per castle, headless: the battle
// world, its controllers, a BattleDriver in the battle screen's place and a
// PlayerBot with perfect reaction answering through the input feed (a new
// run starts whenever the hero falls), with the real SQLite store in a fresh
// folder. Reports simulated seconds per wall second (budget: at least 5,000).
// The battle with its screen (the main scene, the results screens, the
// walker's retries) is bot_session_bench's figure.
//
//   battle_bench                      the benchmark
//   battle_bench --screenshots DIR    writes battle-spear-fear.png,
//                                     battle-cannon-kaboom.png and
//                                     battle-dragon-burp.png into DIR through
//                                     the headless frontend, then exits
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_data_folder.h"
#include "content/battle/battle_stage.h"
#include "frontend/frontend.h"
#include "game/battle/ai_handler.h"
#include "game/battle/player_bot.h"
#include "game/core/game.h"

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

void BM_BotBattleHour(benchmark::State& state) {
  const int castle = static_cast<int>(state.range(0));
  bench::BenchDataFolder folder;
  auto g = folder.path().empty() ? nullptr : MakeGame(folder.path());
  if (!g) {
    state.SkipWithError("no game");
    return;
  }
  content::BattleStage stage(*g);
  game::PlayerBot bot(g->engine(), g->seed(), {0, 0});
  stage.afterFrame.push_back([&] { bot.Update(); });
  const double frame = g->engine().time().unscaledDeltaTime() > 0
                           ? static_cast<double>(g->engine().time().unscaledDeltaTime())
                           : 1.0 / 30;
  int64_t deaths = 0, waves = 0;
  for (auto _ : state) {
    stage.Load(castle);
    const double end = g->engine().time().realtimeSinceStartup() + 3600;
    while (g->engine().time().realtimeSinceStartup() < end) {
      stage.Frame();
      if (stage.director().isPlayerDie) {
        ++deaths;
        waves += stage.director().waveNumber;
        stage.Load(castle);
      }
    }
    waves += stage.director().waveNumber;
  }
  (void)frame;
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(3600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["deaths"] = static_cast<double>(deaths);
  state.counters["waves"] = static_cast<double>(waves);
}
BENCHMARK(BM_BotBattleHour)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"castle"})->Unit(benchmark::kMillisecond)->Iterations(1);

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
