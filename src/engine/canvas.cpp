#include "engine/canvas.h"

#include <cmath>

#include "engine/game_object.h"

namespace ir::engine {

Rect RectTransform::WorldRect() const {
  Vector2 p = transform().position().xy();
  Vector2 s = transform().lossyScale();
  float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  return {p.x - pivot.x * w, p.y - pivot.y * h, p.x + (1 - pivot.x) * w, p.y + (1 - pivot.y) * h};
}

float EffectiveGroupAlpha(const GameObject& object) {
  float a = 1;
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      a *= g->alpha;
      if (g->ignoreParentGroups) return a;
    }
  }
  return a;
}

bool GroupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace ir::engine
