#include "engine/engine.h"

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "platform/log.h"
#include "platform/random_source.h"

namespace ir::engine {

Engine::Engine(platform::Logger& log, platform::RandomSource& random, std::unique_ptr<FrameClock> clock)
    : log_(&log),
      random_(&random),
      clock_(clock ? std::move(clock) : std::make_unique<VirtualClock>()),
      scheduler_(time_, log),
      audio_(mixer_),
      scenes_(*this) {}

Engine::~Engine() = default;

void Engine::DeliverFocus(bool focus) {
  hasFocus_ = focus;
  if (Scene* scene = scenes_.activeScene()) {
    const auto& list = scene->behaviours();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->isActiveAndEnabled()) list[i]->OnApplicationFocus(focus);
  }
  auto listeners = applicationFocusChanged;
  for (auto& listener : listeners)
    if (listener) listener(focus);
}

void Engine::DeliverApplicationQuit() {
  if (hasFocus_) DeliverFocus(false);
  Scene* scene = scenes_.activeScene();
  if (!scene) return;
  // A copy: a handler may add or remove behaviours.
  const std::vector<Behaviour*> list(scene->behaviours().begin(), scene->behaviours().end());
  for (Behaviour* b : list)
    if (b->isActiveAndEnabled()) b->OnApplicationQuit();
}

// The frame order of the whole game; see engine.h and README.md.
void Engine::Frame() {
  time_.BeginFrame(clock_->Tick());

  // 1. Input events -> actions; focus changes.
  step_ = 1;
  input_.ProcessFrame(time_.realtimeSinceStartup(), time_.frameCount(), [this](bool f) { DeliverFocus(f); });

  // 2. Fixed steps: FixedUpdate, then trigger overlaps.
  step_ = 2;
  while (time_.NextFixedStep()) {
    if (Scene* scene = scenes_.activeScene()) {
      scene->RunPendingStarts();
      scene->FixedUpdateAll();
      if (Scene* same = scenes_.activeScene()) physics_.Step(*same);
    }
  }
  time_.EndFixedSteps();

  // 3. Update.
  step_ = 3;
  if (Scene* scene = scenes_.activeScene()) {
    scene->RunPendingStarts();
    scene->UpdateAll();
  }

  // 4. Due Invokes and coroutines.
  step_ = 4;
  scheduler_.RunDue();

  // 5. Animators, then particles.
  step_ = 5;
  if (Scene* scene = scenes_.activeScene()) {
    const auto& animators = scene->animators();
    for (size_t i = 0; i < animators.size(); ++i)
      if (animators[i]->isActiveAndEnabled()) animators[i]->Advance(time_.deltaTime(), time_.unscaledDeltaTime());
    const auto& particles = scene->particleSystems();
    for (size_t i = 0; i < particles.size(); ++i)
      if (particles[i]->isActiveAndEnabled()) particles[i]->Simulate(time_.deltaTime());
  }

  // 6. End of frame: coroutines, destruction, audio, scene switch.
  step_ = 6;
  scheduler_.RunEndOfFrame();
  audio_.Advance(time_.unscaledDeltaTime());
  if (Scene* scene = scenes_.activeScene()) scene->FlushDestroyed();
  step_ = 0;  // the switch builds a scene outside the frame's steps
  scenes_.ApplyPendingLoad();
  audio_.Flush();
}

}  // namespace ir::engine
