#pragma once
// Counts play time and samples the frame rate while the main scene runs: one
// second of game time adds 1 to the stored "SessionDuration" and
// "GameDurationForRatingPitch"; each second-long window of frames becomes a
// frame-rate sample folded into Global's minFPS / maxFPS / totalFPS.
#include "engine/behaviour.h"
#include "game/state/global.h"

namespace ir::game {

class PlayClock {
public:
  explicit PlayClock(Global& global) : global_(global) {}

  // When the component starts; `gameTime` is the scene's game time.
  void Start(double gameTime);
  // Once per frame.
  void Update(double gameTime);

private:
  Global& global_;
  double lastTick_ = 0.0;
  double mark_ = 0.0;
  int frames_ = 0;
  int sample_ = 0;
  bool haveSample_ = false;
};

// The play clock as the main scene's component: it starts with the scene
// and runs every frame on the scene's game time.
class PlayClockBehaviour : public engine::Behaviour {
public:
  explicit PlayClockBehaviour(Global& global) : clock_(global) {}

protected:
  void Start() override;
  void Update() override;

private:
  PlayClock clock_;
};

}  // namespace ir::game
