#pragma once
// The battle sky's life: clouds drifting behind everything (dim wisps in
// the night castle), on game time (a paused battle stands still), sorted
// behind every figure and projectile and below the score.
#include "content/battle/battle_art.h"
#include "engine/scene.h"

namespace ir::content {

class AmbientMotion;

AmbientMotion& BuildBattleAmbience(engine::Scene& scene, const CastleLook& look);

}  // namespace ir::content
