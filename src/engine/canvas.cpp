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

namespace {

// Calls visit on the enabled CanvasGroups of the object and of each parent,
// nearest first, until visit returns true. Asked for every button on screen
// every frame (focus frames, tints), so it walks the components in place.
template <class Visit>
void WalkGroups(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->hasKind(ComponentKind::CanvasGroup) || !c->enabled()) continue;
      if (visit(static_cast<const CanvasGroup&>(*c))) return;
    }
  }
}

}  // namespace

float EffectiveGroupAlpha(const GameObject& object) {
  float a = 1;
  WalkGroups(object, [&a](const CanvasGroup& g) {
    a *= g.alpha;
    return g.ignoreParentGroups;
  });
  return a;
}

bool GroupsAllowInteraction(const GameObject& object) {
  bool allowed = true;
  WalkGroups(object, [&allowed](const CanvasGroup& g) {
    if (!g.interactable) allowed = false;
    return !g.interactable || g.ignoreParentGroups;
  });
  return allowed;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  bool blocks = true;
  WalkGroups(object, [&blocks](const CanvasGroup& g) {
    if (!g.blocksRaycasts) blocks = false;
    return !g.blocksRaycasts || g.ignoreParentGroups;
  });
  return blocks;
}

}  // namespace ir::engine
