/*
 * Measures frame lengths and turns them into game time. BeginFrame adds the capped, scaled frame
 * to the accumulator; NextFixedStep must then be called until it returns false, since only that
 * last call brings time_ up to date.
 */
#include "engine/time.h"

#include <cmath>

namespace ir::engine {

double RealClock::Tick() {
  auto now = std::chrono::steady_clock::now();
  double s = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return s;
}

void Time::SetTimeScale(float scale) { timeScale_ = (std::isfinite(scale) && scale > 0) ? scale : 0.0f; }

void Time::SetFixedDeltaTime(float seconds) {
  fixedDeltaTime_ = (std::isfinite(seconds) && seconds > 0.0001f) ? seconds : 0.0001f;
}

// The limit is held at one fixed step or more, judged by the fixedDeltaTime set at this moment.
void Time::SetMaximumDeltaTime(float seconds) {
  maximumDeltaTime_ = (std::isfinite(seconds) && seconds > fixedDeltaTime_) ? seconds : fixedDeltaTime_;
}

double Time::BeginFrame(double realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  unscaledTime_ += realSeconds;
  // Only game time is capped: at the defaults a 0.5 s frame adds 0.5 to unscaledTime_ but about
  // 0.333 to the accumulator.
  const double maximum = maximumDeltaTime_;
  double capped = realSeconds < maximum ? realSeconds : maximum;
  double scaled = capped * static_cast<double>(timeScale_);
  deltaTime_ = static_cast<float>(scaled);
  accumulator_ += scaled;
  return scaled;
}

bool Time::NextFixedStep() {
  // The small tolerance keeps 0.1 s of frame time at exactly 5 steps of 0.02.
  constexpr double kTolerance = 1e-7;
  if (accumulator_ + kTolerance < static_cast<double>(fixedDeltaTime_)) {
    inFixedStep_ = false;
    // Game time of the frame: the fixed steps' time plus what is left over.
    time_ = fixedTime_ + (accumulator_ > 0 ? accumulator_ : 0);
    return false;
  }
  accumulator_ -= static_cast<double>(fixedDeltaTime_);
  // A step let through by the tolerance can leave a tiny negative remainder.
  if (accumulator_ < 0) accumulator_ = 0;
  fixedTime_ += static_cast<double>(fixedDeltaTime_);
  inFixedStep_ = true;
  return true;
}

}  // namespace ir::engine
