// A headless bot session of the whole game, in one process: the real boot,
// the main scene with every screen, the player bot in the battles and the
// app's screen walker choosing the first castle and the retry between them,
// as `iron-rampart --headless --bot` runs, with the real SQLite store in a
// fresh folder. Reports the resident memory at
// simulated minutes 2, 10 and 60 (the budget: no growth from minute 2 on)
// and the simulated seconds per wall second from minute 2 on (start-up
// excluded), and the wall time per frame from minute 2 on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "app/bot_screen_walker.h"
#include "bench_data_folder.h"
#include "content/scene_registry.h"
#include "engine/scene.h"
#include "game/battle/player_bot.h"
#include "game/core/game.h"

namespace {

using namespace ir;

// Resident set size of this process now, in KB (VmRSS).
double ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  return 0;
}

void BM_BotSession(benchmark::State& state) {
  for (auto _ : state) {
    bench::BenchDataFolder folder;
    game::GameOptions options;
    options.seed = 1;
    options.dataDir = folder.path();
    std::string error;
    auto g = game::Game::Create(options, {}, error);
    if (!g) {
      state.SkipWithError(error.c_str());
      return;
    }
    content::RegisterScenes(*g);
    g->engine().sceneManager().LoadSceneNow(content::kLoadingSceneName);
    game::PlayerBot bot(g->engine(), g->seed(), {250, 0});
    app::BotScreenWalker walker(*g, nullptr);
    const engine::Time& time = g->engine().time();
    double at2 = 0, at10 = 0, at60 = 0;
    int64_t framesFrom2 = 0;
    auto from2 = std::chrono::steady_clock::now();
    while (time.realtimeSinceStartup() < 3600) {
      g->Frame();
      bot.Update();
      walker.Update();
      const double t = time.realtimeSinceStartup();
      if (at2 == 0 && t >= 120) {
        at2 = ResidentKb();
        from2 = std::chrono::steady_clock::now();
      }
      if (at10 == 0 && t >= 600) at10 = ResidentKb();
      if (at2 != 0) ++framesFrom2;
    }
    at60 = ResidentKb();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from2).count();
    state.counters["rss_mb_2min"] = at2 / 1024;
    state.counters["rss_mb_10min"] = at10 / 1024;
    state.counters["rss_mb_60min"] = at60 / 1024;
    state.counters["growth_kb_2_to_10min"] = at10 - at2;
    state.counters["sim_s_per_wall_s"] = wall > 0 ? (3600 - 120) / wall : 0;
    state.counters["us_per_frame"] = framesFrom2 > 0 ? wall * 1e6 / static_cast<double>(framesFrom2) : 0;
    state.counters["bot_clicks"] = walker.clicks();
  }
}
BENCHMARK(BM_BotSession)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
