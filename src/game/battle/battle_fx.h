#pragma once
// Starting and stopping the battle's effects, shared by the director's files.
// An effect the scene does not have (a battle-only test scene) is skipped.
#include "engine/game_object.h"
#include "engine/particle_system.h"

namespace ir::game {

inline void PlayFx(engine::ParticleSystem* p) {
  if (!p) return;
  p->gameObject().SetActive(true);
  p->Play();
}

inline void StopFx(engine::ParticleSystem* p, bool hide) {
  if (!p) return;
  p->Stop();
  if (hide) p->gameObject().SetActive(false);
}

}  // namespace ir::game
