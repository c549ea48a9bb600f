#include <bit>
#include <cstdint>
#include <vector>

#include "engine/transform.h"
#include "engine_fixture.h"

namespace ir::engine::test {
namespace {

// The world matrix as the chain gives it without any cache: the object's own
// TRS first, each parent's multiplied on the left.
Matrix2D UncachedWorld(const GameObject& o) {
  auto trs = [](const Transform& t) {
    return Matrix2D::TRS(t.localPosition().xy(), t.localRotation(), t.localScale());
  };
  Matrix2D m = trs(o.transform());
  for (const GameObject* p = o.parent(); p; p = p->parent()) m = trs(p->transform()) * m;
  return m;
}

bool SameBits(const Matrix2D& x, const Matrix2D& y) {
  const float xs[] = {x.a, x.b, x.c, x.d, x.tx, x.ty};
  const float ys[] = {y.a, y.b, y.c, y.d, y.tx, y.ty};
  for (int i = 0; i < 6; ++i)
    if (std::bit_cast<std::uint32_t>(xs[i]) != std::bit_cast<std::uint32_t>(ys[i])) return false;
  return true;
}

// A tree of five objects: R <- A <- B <- C, and D, a second root. Each step
// changes one object (or re-parents one), then reads the world matrices of
// some objects in a step-dependent order, so caches of ancestors and
// descendants are filled and dropped in many combinations. Every matrix read
// must equal the uncached product bit for bit.
TEST_F(EngineTest, CachedWorldMatricesFollowEveryChangeAlongTheChain) {
  Scene& s = Empty();
  GameObject& r = s.CreateGameObject("R");
  GameObject& a = s.CreateGameObject("A", &r);
  GameObject& b = s.CreateGameObject("B", &a);
  GameObject& c = s.CreateGameObject("C", &b);
  GameObject& d = s.CreateGameObject("D");
  std::vector<GameObject*> all{&r, &a, &b, &c, &d};

  int failures = 0;
  auto check = [&](int step) {
    // Read in a different order each step: leaves first on even steps.
    for (size_t k = 0; k < all.size(); ++k) {
      size_t i = step % 2 == 0 ? all.size() - 1 - k : k;
      if ((step + static_cast<int>(i)) % 3 == 0) continue;  // leave some caches cold
      GameObject& o = *all[i];
      if (!SameBits(o.transform().localToWorldMatrix(), UncachedWorld(o))) {
        ADD_FAILURE() << "step " << step << ": world matrix of " << o.name() << " is stale";
        ++failures;
      }
    }
  };

  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int step = 0; step < 400 && failures < 5; ++step) {
    GameObject& o = *all[next() % all.size()];
    float v = static_cast<float>(next() % 2000) / 100.0f - 10.0f;
    Transform& t = o.transform();
    switch (next() % 7) {
      case 0: t.SetLocalPosition(Vector2{v, t.localPosition().y}); break;
      case 1: t.SetLocalRotation(v * 17); break;
      case 2: t.SetLocalScale({v / 4, t.localScale().y}); break;
      case 3: t.Rotate(v); break;
      case 4: t.SetPosition(Vector2{v, -v}); break;
      case 5: t.Translate({v / 10, 0.5f}); break;
      default: {
        // Re-parent under an object that is not in its own subtree.
        GameObject* to = all[next() % all.size()];
        bool cycle = false;
        for (GameObject* p = to; p; p = p->parent()) cycle = cycle || p == &o;
        o.SetParent(cycle || next() % 4 == 0 ? nullptr : to, next() % 2 == 0);
        break;
      }
    }
    check(step);
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(EngineTest, MovingAParentMovesACachedChildAndItsTriggerPoint) {
  Scene& s = Empty();
  GameObject& parent = s.CreateGameObject("Parent");
  GameObject& child = s.CreateGameObject("Child", &parent);
  child.transform().SetLocalPosition(Vector2{1, 0});
  EXPECT_NEAR(child.transform().TransformPoint({0, 0}).x, 1, 1e-6);  // fills the child's cache
  parent.transform().SetLocalPosition(Vector2{5, 0});
  EXPECT_NEAR(child.transform().TransformPoint({0, 0}).x, 6, 1e-6);
  parent.transform().SetLocalRotation(90);
  Vector2 p = child.transform().TransformPoint({0, 0});
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
  // Hanging it under another parent without keeping the world position.
  GameObject& other = s.CreateGameObject("Other");
  other.transform().SetLocalPosition(Vector2{-3, 0});
  EXPECT_NEAR(other.transform().TransformPoint({0, 0}).x, -3, 1e-6);
  child.SetParent(&other);
  EXPECT_NEAR(child.transform().TransformPoint({0, 0}).x, -2, 1e-6);
  other.transform().SetLocalScale({2, 2});
  EXPECT_NEAR(child.transform().TransformPoint({0, 0}).x, -1, 1e-6);
}

}  // namespace
}  // namespace ir::engine::test
