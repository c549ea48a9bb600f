#pragma once
// The battle's procedural pictures, one set per castle: the sky and hills,
// the hero's tower and the attackers' siege towers, the hero (helmet, tunic,
// shields), the spearmen / cannoneers, the crossbow chariots and the
// projectiles. Built once when a scene is built; coordinates are the local
// units of the objects that show them (see battle_world.cpp).
#include <memory>

#include "engine/math.h"
#include "engine/sprite_renderer.h"

namespace ir::content {

using ArtPtr = std::shared_ptr<const engine::VectorArt>;

// A castle's colours.
struct CastleLook {
  engine::Color fill;  // the screen edges (the battle screen's fill camera colour)
  engine::Color skyTop, skyBottom;
  engine::Color hillFar, hillNear, ground;
  engine::Color stoneLight, stoneDark, wood, woodDark;
  engine::Color enemyTunic, enemyTrim, enemyHelmet;
  engine::Color glow;  // sun, moon or lava
  bool night = false;
};

CastleLook LookFor(int castle);

namespace art {
ArtPtr Sky(const CastleLook& l, int castle);
ArtPtr HeroTower(const CastleLook& l);
ArtPtr TowerParapet(const CastleLook& l);
ArtPtr SiegeTower(const CastleLook& l, int castle);
// The stretch of outer wall each chariot stands on.
ArtPtr OuterWall(const CastleLook& l, int castle);
// Hero parts (hero-local units, feet at the origin, about 7.4 tall).
ArtPtr HeroLeg();
ArtPtr HeroTorso();
ArtPtr HeroHead();
ArtPtr HeroArm();
ArtPtr HeroShield();
ArtPtr HeroTopShield();
ArtPtr Soot();
ArtPtr ReviveBubble();
// Attackers (launcher-local units, facing -x).
ArtPtr EnemyBody(const CastleLook& l, int castle);
ArtPtr EnemyArm(const CastleLook& l);
ArtPtr HeldSpear();
ArtPtr Spear();
ArtPtr Bomb();
ArtPtr ChariotCart(const CastleLook& l, int castle);
ArtPtr Crossbowman(const CastleLook& l);
ArtPtr Crossbow();
ArtPtr Bolt();
ArtPtr ScorchOverlay();
ArtPtr ScorchCracks();
// UI glyphs in the unit square.
ArtPtr ButtonArrow(bool left);
ArtPtr ButtonJump();
ArtPtr ButtonPause();
ArtPtr ButtonPlate(engine::Color top, engine::Color bottom);
}  // namespace art

}  // namespace ir::content
