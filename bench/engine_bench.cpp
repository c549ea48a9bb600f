// One engine frame of a battle-sized scene: 300 objects with a per-frame
// component, 20 animators playing looping clips with keyed tracks and an
// event, and 20 trigger areas (10 of them moving) checked after each fixed
// step. Headless, 1/30 s frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/trigger_area.h"
#include "platform/log.h"
#include "platform/random_source.h"

namespace {

using namespace ir::engine;

class Mover : public Behaviour {
public:
  float speed = 1;

protected:
  void Update() override {
    transform().Translate({speed * engine().time().deltaTime(), 0});
    // Wraps only past the right edge, which suffices because the speeds set here are positive. At
    // speed 3 and 1/30 s frames an object moves 0.1 a frame, so a lap from -8 to 8 takes about 160
    // frames.
    if (transform().localPosition().x > 8) transform().SetLocalPosition(Vector2{-8, transform().localPosition().y});
  }
};

class Counter : public Behaviour {
public:
  int events = 0, contacts = 0;

protected:
  void Awake() override {
    // The name must match the clip's event text, which is how the animation reaches this counter.
    RegisterMethod("Throw_Spear_Now", [this] { ++events; });
  }
  void OnTriggerEnter2D(TriggerArea&) override { ++contacts; }
};

void BM_EngineFrame(benchmark::State& state) {
  ir::platform::Logger log;
  ir::platform::RandomSource random(1);
  Engine engine(log, random);

  auto clip = std::make_shared<AnimationClip>();
  clip->name = "WindUp";
  clip->length = 0.8f;
  clip->loop = true;
  clip->tracks.push_back({"", AnimatedProperty::Rotation, {{0, 0}, {0.4f, 30}, {0.8f, 0}}});
  // "Arm" names the child object created under each animated object below; the empty path in the
  // track above is the animated object itself.
  clip->tracks.push_back({"Arm", AnimatedProperty::PositionY, {{0, 0}, {0.8f, 1}}});
  clip->events.push_back({0.5f, "Throw_Spear_Now"});
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->states = {State("Idle", clip, 1, "EnemySpeed")};

  engine.sceneManager().Register("Bench", [&](Scene& s) {
    for (int i = 0; i < 300; ++i) {
      GameObject& o = s.CreateGameObject("Object" + std::to_string(i));
      const int row = i / 20;
      // Columns give x from -10 to 9 and rows give y from -7 to 7; object 45 lands at (-5, -5).
      o.transform().SetLocalPosition(Vector2{static_cast<float>(i % 20) - 10, static_cast<float>(row) - 7});
      o.AddComponent<SpriteRenderer>();
      if (i < 20) {
        s.CreateGameObject("Arm", &o);
        o.AddComponent<Counter>();
        o.AddComponent<Animator>(ctrl).SetFloat("EnemySpeed", 1.25f);
      } else if (i < 40) {
        o.AddComponent<TriggerArea>(Vector2{1, 0.3f});
        o.AddComponent<Counter>();
        // Even indices 20 to 38 move, so ten areas sweep along the row they share with ten still
        // ones and contacts keep changing.
        if (i % 2 == 0) o.AddComponent<Mover>().speed = 3;
      } else {
        o.AddComponent<Mover>().speed = 0.5f;
      }
    }
  });
  engine.sceneManager().LoadSceneNow("Bench");
  // Thirty frames are one simulated second, longer than the 0.8 s clip, so first-time work stays
  // out of the timing.
  for (int i = 0; i < 30; ++i) engine.Frame();  // warm up

  for (auto _ : state) {
    engine.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = static_cast<double>(engine.activeScene()->objectCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
