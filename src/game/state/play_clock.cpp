#include "game/state/play_clock.h"

#include "engine/engine.h"

namespace ir::game {

void PlayClock::Start(double gameTime) {
  global_.fpsCounter = 0;
  global_.totalFPS = 0;
  lastTick_ = gameTime;
  mark_ = gameTime;
  frames_ = 0;
  sample_ = 0;
  haveSample_ = false;
}

void PlayClock::Update(double gameTime) {
  if (gameTime - lastTick_ >= 1.0) {
    lastTick_ = gameTime;
    // The two counters land together (and, held by the store, with the next
    // commit point).
    platform::PreferenceBatch batch(global_.prefs());
    global_.set_SessionDuration(global_.SessionDuration() + 1);
    global_.set_GameDurationForRatingPitch(global_.GameDurationForRatingPitch() + 1);
  }
  if (gameTime - mark_ > 1.0) {
    // Fold the previous window's sample; the first window has none before it.
    if (haveSample_) {
      if (sample_ < global_.minFPS) global_.minFPS = sample_;
      if (sample_ > global_.maxFPS) global_.maxFPS = sample_;
    }
    global_.fpsCounter += 1;
    sample_ = frames_ + 1;
    haveSample_ = true;
    global_.totalFPS += sample_;
    frames_ = 0;
    mark_ = gameTime;
  } else {
    ++frames_;
  }
}

void PlayClockBehaviour::Start() { clock_.Start(engine().time().time()); }

void PlayClockBehaviour::Update() { clock_.Update(engine().time().time()); }

}  // namespace ir::game
