#pragma once
#include <cstdint>

#include "engine/behaviour.h"

namespace ir::game {

class AIHandler;

// Plays a battle without the screens, the way the battle screen drives it:
// on Start it asks the director for the opening sequence, each frame it calls
// UpdateMe and each physics step it shows the score, raises the castle's best
// score in memory (as the battle screen does before the flight step) and
// calls FixedUpdateMe.
// Battle-only scenes use it: the tests' harness, the benchmark and the
// screenshot tool. The real game's battle screen takes its place.
class BattleDriver : public engine::Behaviour {
public:
  explicit BattleDriver(AIHandler& director) : aiHandler(director) {}
  AIHandler& aiHandler;
  // Start the opening sequence on Start (off: the caller calls ShowFightPopup).
  bool startRun = true;
  // Raise Global.levelHighestScore of the castle on every physics step.
  bool raiseBestScore = true;

protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

private:
  int64_t shownScore_ = -1;
};

}  // namespace ir::game
