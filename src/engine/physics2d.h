#pragma once
// Overlap detection between trigger areas, run after each fixed step
// (step 2 of Engine::Frame). Every pair of enabled, active areas on different
// objects is tested (there are no layers or rigid bodies). A pair that starts
// overlapping calls OnTriggerEnter2D on every active-and-enabled Behaviour of
// both objects, once; it is reported again only after the overlap ended -
// also when it ended because one area was disabled or deactivated, so an area
// switched off and on while overlapping enters again. An ending overlap calls
// OnTriggerExit2D (not for a destroyed area).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/trigger_area.h"

namespace ir::engine {

class GameObject;
class Scene;

class Physics2D {
public:
  // Tests the scene's areas and sends the callbacks.
  void Step(Scene& scene);
  // Forgets the pairs of an area that is being destroyed.
  void Forget(const TriggerArea* area);
  void Clear() {
    touching_.clear();
    serial_ += 2;  // no area counts as listed in the previous step
  }
  size_t touchingPairs() const { return touching_.size(); }
  bool IsTouching(const TriggerArea& a, const TriggerArea& b) const;

private:
  struct Pair {
    TriggerArea* a;
    TriggerArea* b;  // a comes before b in the scene's list (deterministic order)
    bool seen;
  };
  // An active area's world bounding box; the pair loop reads only these.
  struct Box {
    float minX, maxX, minY, maxY;
    const GameObject* owner;
    TriggerArea* area;
    bool moved;  // new to this step, moved or reshaped since the previous one
  };
  static void Notify(TriggerArea& self, TriggerArea& other, bool enter);
  // The bounding boxes touch or overlap (most pairs are told apart here).
  static bool BoxesMeet(const Box& a, const Box& b) {
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
  }
  // For two boxes that meet: whether their areas overlap, and if so marks
  // their pair seen (or adds it, and to `entered`).
  void TestPair(size_t i, size_t j, std::vector<std::pair<TriggerArea*, TriggerArea*>>& entered);

  std::vector<Pair> touching_;
  std::vector<Box> boxes_;
  std::vector<size_t> moved_;  // places in boxes_ of the boxes that moved, ascending
  uint64_t serial_ = 0;        // counts the steps
};

}  // namespace ir::engine
