#pragma once
// The dragon's procedural pictures: its body parts (in the dragon's local
// units, facing +x, the body's centre at the origin of the rig), the
// fireball, the health bar and its icon. Built once when the battle world is
// built.
#include "content/battle/battle_art.h"

namespace ir::content::art {

// Dragon parts; each is drawn about its own pivot (see dragon_world.cpp).
ArtPtr DragonBody();
ArtPtr DragonTail();
ArtPtr DragonWing(bool front);
ArtPtr DragonHead();
ArtPtr DragonJaw();
// The fireball (world units, centre at the origin).
ArtPtr FireBall();
// Health bar on the canvas (unit square): frame, red fill, dragon-head icon.
ArtPtr DragonHealthFrame();
ArtPtr DragonHealthFill();
ArtPtr DragonIcon();

}  // namespace ir::content::art
