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

void Physics2D::TestPair(size_t i, size_t j, std::vector<std::pair<TriggerArea*, TriggerArea*>>& entered) {
  const Box& a = boxes_[i];
  const Box& b = boxes_[j];
  if (a.owner == b.owner) return;
  if (!a.area->Overlaps(*b.area, a.area->stepCache_.corners, b.area->stepCache_.corners)) return;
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

// Two areas that were both active in the previous step and have not moved
// since give the answer they gave then: touching_ holds exactly the pairs
// that overlapped in that step (Forget only takes out destroyed areas, and
// Clear makes every area new). So only pairs with an area that moved (or
// came in) are tested, in the order the full pair loop tests them, and a
// touching pair of two unmoved areas is seen without a test.
void Physics2D::Step(Scene& scene) {
  ++serial_;
  const std::vector<TriggerArea*>& areas = scene.triggerAreas();
  if (boxes_.size() < areas.size()) boxes_.resize(areas.size());
  moved_.clear();
  size_t count = 0;
  for (TriggerArea* t : areas) {
    if (!t->isActiveAndEnabled() || t->destroyed()) continue;
    TriggerArea::StepCache& c = t->stepCache_;
    bool moved = c.listedAt + 1 != serial_;
    if (!t->StepCacheHolds()) {
      t->ComputeStepCache();
      moved = true;
    }
    c.listedAt = serial_;
    c.moved = moved;
    if (moved) moved_.push_back(count);
    boxes_[count++] = {c.minX, c.maxX, c.minY, c.maxY, &t->gameObject(), t, moved};
  }
  for (auto& p : touching_) {
    const TriggerArea::StepCache& a = p.a->stepCache_;
    const TriggerArea::StepCache& b = p.b->stepCache_;
    p.seen = a.listedAt == serial_ && b.listedAt == serial_ && !a.moved && !b.moved;
  }

  std::vector<std::pair<TriggerArea*, TriggerArea*>> entered;
  if (!moved_.empty()) {
    size_t next = 0;  // the first moved box after i
    for (size_t i = 0; i < count; ++i) {
      while (next < moved_.size() && moved_[next] <= i) ++next;
      if (boxes_[i].moved) {
        for (size_t j = i + 1; j < count; ++j)
          if (BoxesMeet(boxes_[i], boxes_[j])) TestPair(i, j, entered);
      } else {
        for (size_t k = next; k < moved_.size(); ++k)
          if (BoxesMeet(boxes_[i], boxes_[moved_[k]])) TestPair(i, moved_[k], entered);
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
