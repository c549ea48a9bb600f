#pragma once
// The battle sky's life: clouds drifting behind everything (dim wisps in
// the night castle) and, by day, a pair of birds gliding across high above
// the attackers, all on game time (a paused battle stands still). They sort
// behind every figure and projectile and stay below the score.
#include "content/battle/battle_art.h"
#include "engine/scene.h"

namespace ir::content {

class AmbientMotion;

AmbientMotion& BuildBattleAmbience(engine::Scene& scene, const CastleLook& look, int castle);

}  // namespace ir::content
