#pragma once
// The dragon of Dragon Burp as the scene holds it: the dragon with its rig,
// animator (fly in, hover, spit with its throw frame, damage, defeated, exit,
// going; wing beats) and controller, its hover and off-screen points, the
// fireball on its launcher with its flames, the dash puffs, the hit sparks
// and the health bar on the canvas. Built into every castle's world (it only
// ever appears in Dragon Burp, the castle with six attack kinds).
#include "engine/scene.h"
#include "game/battle/dragon.h"

namespace ir::game {
class AIHandler;
class FlurryClass;
class SoundManager;
}  // namespace ir::game

namespace ir::content {

// What BuildDragon made that the world's builder wires further.
struct DragonParts {
  game::Dragon* dragon = nullptr;
  // The projectile "FireBall", index 6 of the director's aiObjects.
  engine::GameObject* fireball = nullptr;
};

// Builds the dragon and its fireball into the world and wires them to the
// director (dragon, dragonAnimator, dragonCollider, renderer_FireBall and
// dragonController). The caller puts the fireball into aiObjects.
DragonParts BuildDragon(engine::Scene& scene, game::AIHandler& ai, game::SoundManager* sound,
                        game::FlurryClass* flurry);
// The dragon's health bar, on the battle's canvas (dragonHealthBarParent,
// dragonHealthBar).
void BuildDragonHealthBar(engine::Scene& scene, game::AIHandler& ai, engine::GameObject& canvas);

// Where the dragon stands, in world units.
namespace dragon_layout {
inline constexpr float kHoverX = 3.2f;
// The rig hangs this far below the flight height (dragon units), so that the
// raised wings stay inside the view's top edge.
inline constexpr float kRigDrop = -2.1f;
// The mouth in the dragon's local units (facing +x, scale 0.4).
inline constexpr engine::Vector2 kMouth{3.9f, 0.45f + kRigDrop};
// Where a fireball that is not blocked strikes: the hero's head.
inline constexpr engine::Vector2 kAim{0.0f, 1.0f};
}  // namespace dragon_layout

}  // namespace ir::content
