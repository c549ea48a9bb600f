#include "engine/physics2d.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/trigger_area.h"

namespace ir::engine {

void Physics2D::Notify(TriggerArea& self, TriggerArea& other, bool enter) {
  GameObject& o = self.gameObject();
  // Index loop: a callback may add components.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Behaviour* c = o.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (enter)
      c->OnTriggerEnter2D(other);
    else
      c->OnTriggerExit2D(other);
  }
}

bool Physics2D::IsTouching(const TriggerArea& a, const TriggerArea& b) const {
  return std::any_of(touching_.begin(), touching_.end(),
                     [&](const Pair& p) { return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a); });
}

void Physics2D::Forget(const TriggerArea* area) {
  std::erase_if(touching_, [area](const Pair& p) { return p.a == area || p.b == area; });
}

void Physics2D::Step(Scene& scene) {
  for (auto& p : touching_) p.seen = false;

  // World boxes once per step, written in place (the arrays only grow).
  const std::vector<TriggerArea*>& areas = scene.triggerAreas();
  if (boxes_.size() < areas.size()) {
    boxes_.resize(areas.size());
    corners_.resize(areas.size());
  }
  size_t count = 0;
  for (TriggerArea* t : areas) {
    if (!t->isActiveAndEnabled() || t->destroyed()) continue;
    const TriggerArea::Corners& corners = corners_[count] = t->WorldCorners();
    Box& b = boxes_[count++];
    b = {corners.p[0].x, corners.p[0].x, corners.p[0].y, corners.p[0].y, &t->gameObject(), t};
    for (const auto& c : corners.p) {
      b.minX = std::min(b.minX, c.x);
      b.maxX = std::max(b.maxX, c.x);
      b.minY = std::min(b.minY, c.y);
      b.maxY = std::max(b.maxY, c.y);
    }
  }

  std::vector<std::pair<TriggerArea*, TriggerArea*>> entered;
  for (size_t i = 0; i < count; ++i) {
    const Box& a = boxes_[i];
    for (size_t j = i + 1; j < count; ++j) {
      const Box& b = boxes_[j];
      if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) continue;
      if (a.owner == b.owner) continue;
      if (!a.area->Overlaps(*b.area, corners_[i], corners_[j])) continue;
      auto it = std::find_if(touching_.begin(), touching_.end(), [&](const Pair& p) {
        return (p.a == a.area && p.b == b.area) || (p.a == b.area && p.b == a.area);
      });
      if (it != touching_.end()) {
        it->seen = true;
      } else {
        touching_.push_back({a.area, b.area, true});
        entered.emplace_back(a.area, b.area);
      }
    }
  }

  // Ended overlaps (including areas switched off or deactivated).
  std::vector<Pair> ended;
  for (const auto& p : touching_)
    if (!p.seen) ended.push_back(p);
  std::erase_if(touching_, [](const Pair& p) { return !p.seen; });

  for (const auto& p : ended) {
    if (!p.a->destroyed()) Notify(*p.a, *p.b, false);
    if (!p.b->destroyed()) Notify(*p.b, *p.a, false);
  }
  for (const auto& [a, b] : entered) {
    // A callback may have switched either area off meanwhile; the pair then
    // ends in the next step and enters again when both are back.
    Notify(*a, *b, true);
    Notify(*b, *a, true);
  }
}

}  // namespace ir::engine
