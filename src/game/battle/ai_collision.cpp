#include "game/battle/ai_collision.h"

#include "engine/game_object.h"
#include "engine/trigger_area.h"
#include "game/battle/ai_handler.h"

namespace ir::game {

void AICollision::OnTriggerEnter2D(engine::TriggerArea& other) {
  // A contact counts only while a projectile is out: none during a wind-up
  // (the projectile may still touch something before its throw frame) and
  // none once the attack was answered (HeroControls.AContactCountsOnly...).
  if (aiHandler.isPlayChariotAnimation || !aiHandler.isAIWorking) return;
  const std::string& self = name();
  engine::Transform& touched = other.gameObject().transform();
  if (self == "ChariotRightArrow")
    aiHandler.ChariotRightArrowAction(touched);
  else if (self == "ChariotLeftArrow")
    aiHandler.ChariotLeftArrowAction(touched);
  else if (self == "TowerRightArrow")
    aiHandler.TowerRightArrowAction(touched);
  else if (self == "TowerLeftArrow")
    aiHandler.TowerLeftArrowAction(touched);
  else if (self == "TowerLeftBomb" || self == "TowerRightBomb" || self == "FireBall")
    aiHandler.ChariotUpShieledAction(touched);
}

}  // namespace ir::game
