#pragma once
// The tutorials' scene content: the tutorial controller, the three animated
// hand pointers over the left, right and jump controls (their animators run
// on real time, so they keep tapping while the Cannon Kaboom tutorial stops
// the clock) and the two hint images beside the jump and left controls.
#include "engine/scene.h"

namespace ir::game {
class AIHandler;
class FlurryClass;
class TutorialController;
}  // namespace ir::game

namespace ir::content {

// Builds the controller and its pictures on the battle's canvas, after the
// in-game buttons (AIHandler.InGameButtons) exist, and sets AIHandler.tutorial.
game::TutorialController* BuildTutorial(engine::Scene& scene, game::AIHandler& ai, game::FlurryClass* flurry,
                                        engine::GameObject& canvas);

}  // namespace ir::content
