#pragma once
// The engine: one object the game owns, holding every engine service, and the
// frame driver. There is no global state: tests create a fresh Engine.
//
// Engine::Frame() runs one frame, always in this order:
//   1. input: queued feeder events -> controls -> input actions (their
//      started/performed/canceled listeners run here); application focus
//      changes -> OnApplicationFocus.
//   2. fixed steps: while the accumulated game time allows, a step of
//      fixedDeltaTime (0.02 s): Start of new components, FixedUpdate of every
//      active-and-enabled component, then trigger overlap detection and the
//      OnTriggerEnter2D/Exit2D callbacks. A frame longer than
//      maximumDeltaTime counts as maximumDeltaTime.
//   3. Start of new components, then Update of every active-and-enabled one.
//   4. due Invokes, then due coroutines (game seconds, real seconds, next
//      frame, predicates).
//   5. animators advance (transitions, events, tracks); particle systems
//      simulate.
//   6. end-of-frame coroutines; deferred destruction; the audio hand-over to
//      the mixer; a requested scene switch.
// The frontend then draws the active scene.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/input_system.h"
#include "engine/physics2d.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/time.h"

namespace ir::platform {
class Logger;
class RandomSource;
}  // namespace ir::platform

namespace ir::engine {

class Scene;

class Engine {
public:
  // Headless by default (a VirtualClock of 1/30 s).
  Engine(platform::Logger& log, platform::RandomSource& random,
         std::unique_ptr<FrameClock> clock = std::make_unique<VirtualClock>());
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  void Frame();
  // Which step of the frame is running (0 outside a frame).
  int frameStep() const { return step_; }
  bool inFrame() const { return step_ != 0; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  FrameClock& clock() { return *clock_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& sceneManager() { return scenes_; }
  Scene* activeScene() const { return scenes_.activeScene(); }
  Physics2D& physics() { return physics_; }
  AudioSystem& audio() { return audio_; }
  Mixer& mixer() { return mixer_; }
  InputSystem& input() { return input_; }
  InputFeed& inputFeed() { return input_.feed(); }
  platform::Logger& log() const { return *log_; }
  platform::RandomSource& random() const { return *random_; }

  bool hasFocus() const { return hasFocus_; }
  // Told of every application focus change (step 1 of the frame), after the
  // active scene's components: for what lives longer than a scene.
  std::vector<std::function<void(bool hasFocus)>> applicationFocusChanged;
  // The application asks to quit; the app's loop ends after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Accessibility, set by the app: the scenes' ambient motion (clouds,
  // flags, birds, the focus frame's pulse) stands still.
  bool reducedMotion() const { return reducedMotion_; }
  void SetReducedMotion(bool on) { reducedMotion_ = on; }
  // The application is going away: if it has the focus it loses it first
  // (OnApplicationFocus(false), as on a phone), then every active and
  // enabled behaviour of the active scene hears OnApplicationQuit.
  void DeliverApplicationQuit();

private:
  void DeliverFocus(bool focus);

  platform::Logger* log_;
  platform::RandomSource* random_;
  std::unique_ptr<FrameClock> clock_;
  Time time_;
  Scheduler scheduler_;
  Physics2D physics_;
  Mixer mixer_;
  AudioSystem audio_;
  InputSystem input_;
  SceneManager scenes_;
  int step_ = 0;
  bool hasFocus_ = true;
  bool quitRequested_ = false;
  bool reducedMotion_ = false;
};

}  // namespace ir::engine
