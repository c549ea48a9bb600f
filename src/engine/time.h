#pragma once
// Game time and the clocks that feed it. Engine::Frame asks the FrameClock
// how long the last frame took and advances Time once; everything else reads
// Time. Game time (time(), deltaTime()) is scaled by timeScale and stops at
// 0; real time (realtimeSinceStartup(), unscaledDeltaTime()) never stops.
#include <chrono>
#include <cstdint>

namespace ir::engine {

// Source of frame durations.
class FrameClock {
public:
  virtual ~FrameClock() = default;
  // Seconds since the previous call (the first call: since construction).
  virtual double Tick() = 0;
};

// Headless time: every frame lasts exactly frameSeconds (1/30 s unless set),
// so runs are deterministic and take no wall time.
class VirtualClock : public FrameClock {
public:
  explicit VirtualClock(double frameSeconds = 1.0 / 30.0) : frameSeconds_(frameSeconds) {}
  double Tick() override { return frameSeconds_; }
  void SetFrameSeconds(double s) { frameSeconds_ = s > 0 ? s : 0; }
  double FrameSeconds() const { return frameSeconds_; }

private:
  double frameSeconds_;
};

// Window time from std::chrono::steady_clock.
class RealClock : public FrameClock {
public:
  RealClock() : last_(std::chrono::steady_clock::now()) {}
  double Tick() override;

private:
  std::chrono::steady_clock::time_point last_;
};

// The frame's view of time. Read-only for game code except timeScale,
// fixedDeltaTime and targetFrameRate.
class Time {
public:
  // Scaled game time since start-up (seconds).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  // Game time of the current (or last) fixed step.
  double fixedTime() const { return fixedTime_; }
  // Unscaled time since start-up, advanced once per frame.
  double unscaledTime() const { return unscaledTime_; }
  // Real seconds since start-up; the same value as unscaledTime in this
  // engine (both are frame-stepped so headless runs stay deterministic).
  double realtimeSinceStartup() const { return unscaledTime_; }
  // Scaled duration of this frame; fixedDeltaTime() inside a fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }

  float timeScale() const { return timeScale_; }
  // Negative or non-finite values become 0.
  void SetTimeScale(float scale);

  float fixedDeltaTime() const { return fixedDeltaTime_; }
  // Values below 0.0001 s are raised to it.
  void SetFixedDeltaTime(float seconds);

  // A frame longer than this advances game time by this much at most
  // (so at most maximumDeltaTime / fixedDeltaTime fixed steps run).
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);

  // Frames begun since start-up (the first frame is 1 while it runs).
  int64_t frameCount() const { return frameCount_; }

  // -1 = as fast as possible. The window frontend paces its loop by it;
  // the headless run ignores it (its virtual clock sets the frame length).
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  bool inFixedTimeStep() const { return inFixedStep_; }

  // --- Driven by Engine::Frame -------------------------------------------
  // Starts a frame of `realSeconds`; returns the scaled game seconds added.
  double BeginFrame(double realSeconds);
  // The fixed-step accumulator: true while another fixed step is due; each
  // true return advances fixedTime by fixedDeltaTime and marks the step.
  bool NextFixedStep();
  void EndFixedSteps() { inFixedStep_ = false; }

private:
  double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0;
  double accumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1, fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f;
  int64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
};

}  // namespace ir::engine
