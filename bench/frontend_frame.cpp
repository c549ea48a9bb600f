// The frontend's cost per frame on a battle-like scene: 80 sprites of
// gradient polygons with outlines, a particle burst and a canvas of twelve
// texts and images. "Window" draws into a 1280 x 720 SDL window with the
// renderer SDL picks (run it under Xvfb: DISPLAY must be set, else it is
// skipped); "Headless" draws with the software renderer offscreen. The
// counter process_cpu_ms is the process CPU time (all threads) per frame,
// the figure bench/README.md compares with bare_sdl. IR_BENCH_SPRITES=N
// sets the number of sprites (0 also drops the particles); IR_BENCH_MOVING=M
// turns the first M sprites a little every frame (default 8), so a window
// that keeps its picture redraws what a battle's animations would.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <vector>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "frontend/frontend.h"
#include "platform/log.h"
#include "platform/random_source.h"

using namespace ir;
using engine::Color;
using engine::Vector2;

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BuildBattleLike(engine::Scene& scene) {
  scene.CreateGameObject("Main Camera").AddComponent<engine::Camera>().backgroundColor = Color(0.3f, 0.5f, 0.8f);
  auto art = std::make_shared<engine::VectorArt>();
  for (int p = 0; p < 4; ++p) {
    engine::VectorPolygon poly;
    const float s = 0.6f - 0.1f * static_cast<float>(p);
    poly.points = {{-s, -s}, {s, -s}, {s * 1.2f, 0}, {s, s}, {0, s * 1.4f}, {-s, s}};
    poly.colors = {Color(0.8f, 0.6f, 0.4f), Color(0.6f, 0.4f, 0.2f), Color(0.9f, 0.7f, 0.5f),
                   Color(0.5f, 0.3f, 0.2f), Color(0.7f, 0.5f, 0.3f), Color(0.4f, 0.3f, 0.2f)};
    poly.outlineWidth = 0.04f;
    art->polygons.push_back(poly);
  }
  const int sprites = std::getenv("IR_BENCH_SPRITES") ? std::atoi(std::getenv("IR_BENCH_SPRITES")) : 80;
  for (int i = 0; i < sprites; ++i) {
    auto& o = scene.CreateGameObject("Sprite");
    o.AddComponent<engine::SpriteRenderer>(art).sortingOrder = i % 5;
    const int row = i / 16;
    o.transform().SetLocalPosition(
        Vector2{-9.0f + static_cast<float>(i % 16) * 1.2f, -5.0f + static_cast<float>(row) * 2.4f});
    o.transform().SetLocalRotation(static_cast<float>(i * 7));
  }
  auto& fx = scene.CreateGameObject("Sparks").AddComponent<engine::ParticleSystem>();
  fx.settings.maxParticles = 200;
  fx.Emit(std::getenv("IR_BENCH_SPRITES") ? 0 : 150);

  auto& canvas = scene.CreateGameObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  for (int i = 0; i < 12; ++i) {
    auto& panel = scene.CreateGameObject("Panel", &canvas);
    panel.AddComponent<engine::RectTransform>(Vector2{180, 60});
    panel.AddComponent<engine::Image>(Color(0, 0, 0, 0.4f));
    panel.transform().SetLocalPosition(Vector2{-500.0f + static_cast<float>(i % 6) * 200, i < 6 ? 320.0f : -320.0f});
    auto& label = scene.CreateGameObject("Label", &panel);
    label.AddComponent<engine::RectTransform>(Vector2{180, 60});
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 28;
    text.SetText(i == 0 ? "<color=#FFD700FF>SCORE</color> 12345" : "Wave 7");
  }
}

void RunFrames(benchmark::State& state, frontend::Frontend& fe, engine::Engine& engine) {
  frontend::FrontendEvents events;
  int64_t frames = 0;
  const int moving = std::getenv("IR_BENCH_MOVING") ? std::atoi(std::getenv("IR_BENCH_MOVING")) : 8;
  std::vector<engine::GameObject*> turning;
  for (engine::GameObject* o : engine.activeScene()->roots())
    if (o->name() == "Sprite" && static_cast<int>(turning.size()) < moving) turning.push_back(o);
  const double start = CpuSeconds();
  for (auto _ : state) {
    events.Clear();
    for (size_t i = 0; i < turning.size(); ++i)
      turning[i]->transform().SetLocalRotation(static_cast<float>(static_cast<int64_t>(i) * 7 + frames * 3));
    fe.PollEvents(engine.inputFeed(), events);
    fe.Render(engine.activeScene());
    fe.Present();
    ++frames;
  }
  state.counters["process_cpu_ms"] = (CpuSeconds() - start) * 1000.0 / static_cast<double>(frames);
}

void BM_FrontendFrame(benchmark::State& state, bool window) {
  platform::Logger log;
  platform::RandomSource random(1);
  engine::Engine engine(log, random);
  engine.sceneManager().Register("Battle", BuildBattleLike);
  engine.sceneManager().LoadSceneNow("Battle");
  frontend::FrontendOptions options;
  options.width = 1280;
  options.height = 720;
  options.vsync = false;
  options.headless = !window;
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb (xvfb-run -a)");
    return;
  }
  auto fe = window ? frontend::CreateSdlFrontend(options, log) : frontend::CreateHeadlessFrontend(options, log);
  if (!fe) {
    state.SkipWithError("no frontend");
    return;
  }
  RunFrames(state, *fe, engine);
}

BENCHMARK_CAPTURE(BM_FrontendFrame, Window, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_FrontendFrame, Headless, false)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
