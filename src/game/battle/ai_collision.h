#pragma once
#include "engine/behaviour.h"

namespace ir::game {

class AIHandler;

// On every projectile: reports the projectile's contacts to the wave
// director's answer handlers, by the projectile's own name, with the object
// it touched. Contacts during a wind-up or with nothing in flight are ignored.
class AICollision : public engine::Behaviour {
public:
  explicit AICollision(AIHandler& director) : aiHandler(director) {}
  AIHandler& aiHandler;

protected:
  void OnTriggerEnter2D(engine::TriggerArea& other) override;
};

}  // namespace ir::game
