#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/trigger_area.h"
#include "engine_fixture.h"
#include "platform/random_source.h"

namespace ir::engine::test {
namespace {

// The projectile's contact component: records the touched object's tag and name.
class Contacts : public Behaviour {
public:
  std::vector<std::string> entered;
  int exits = 0;

protected:
  void OnTriggerEnter2D(TriggerArea& other) override {
    entered.push_back(other.gameObject().tag() + ":" + other.gameObject().name());
  }
  void OnTriggerExit2D(TriggerArea&) override { ++exits; }
};

class TriggerTest : public EngineTest {
protected:
  GameObject* spear = nullptr;
  GameObject* hero = nullptr;
  TriggerArea* heroArea = nullptr;
  Contacts* contacts = nullptr;
  void SetUp() override {
    Scene& s = Empty();
    spear = &s.CreateGameObject("TowerRightArrow");
    spear->AddComponent<TriggerArea>(Vector2{1, 0.2f});
    contacts = &spear->AddComponent<Contacts>();
    spear->transform().SetPosition(Vector2{5, 0});
    hero = &s.CreateGameObject("Hero");
    hero->SetTag("Fighter");
    heroArea = &hero->AddComponent<TriggerArea>(Vector2{3.72f, 4.41f});
  }
};

TEST_F(TriggerTest, OneEnterPerOverlapStartAndAgainAfterReEnabling) {
  Frames(1);
  EXPECT_TRUE(contacts->entered.empty());
  spear->transform().SetPosition(Vector2{2, 0});  // overlaps (hero spans x -1.86..1.86)
  Frames(5);
  EXPECT_EQ(contacts->entered, std::vector<std::string>{"Fighter:Hero"});
  heroArea->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(contacts->exits, 1);
  heroArea->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(contacts->entered.size(), 2u);
  hero->SetActive(false);
  Frames(1);
  hero->SetActive(true);
  Frames(3);
  EXPECT_EQ(contacts->entered.size(), 3u);
  spear->transform().SetPosition(Vector2{9, 0});
  Frames(1);
  spear->transform().SetPosition(Vector2{0, 0});
  Frames(1);
  EXPECT_EQ(contacts->entered.size(), 4u);
}

TEST_F(TriggerTest, ChecksRunAfterEachFixedStepOnGameTime) {
  // Paused: no fixed steps, so no contact even though the areas overlap.
  engine.time().SetTimeScale(0);
  spear->transform().SetPosition(Vector2{0, 0});
  Frames(5);
  EXPECT_TRUE(contacts->entered.empty());
  engine.time().SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(contacts->entered.size(), 1u);
}

TEST_F(TriggerTest, RotatedAndMirroredBoxesUseTheirWorldShape) {
  // A long thin box rotated by 90 degrees reaches up, not sideways.
  auto& pole = engine.activeScene()->CreateGameObject("Pole");
  auto& area = pole.AddComponent<TriggerArea>(Vector2{4, 0.2f});
  pole.transform().SetPosition(Vector2{10, 10});
  pole.transform().SetLocalRotation(90);
  auto& probe = engine.activeScene()->CreateGameObject("Probe");
  auto& p = probe.AddComponent<TriggerArea>(Vector2{0.1f, 0.1f});
  probe.transform().SetPosition(Vector2{10, 11.5f});
  EXPECT_TRUE(area.Overlaps(p));
  probe.transform().SetPosition(Vector2{11.5f, 10});
  EXPECT_FALSE(area.Overlaps(p));
  // Offsets follow the mirror of a parent.
  auto& parent = engine.activeScene()->CreateGameObject("Mirror");
  parent.transform().SetLocalScale({-1, 1});
  auto& child = engine.activeScene()->CreateGameObject("Shield", &parent);
  auto& shield = child.AddComponent<TriggerArea>(Vector2{0.5f, 0.5f}, Vector2{3, 0});
  probe.transform().SetPosition(Vector2{-3, 0});
  EXPECT_TRUE(shield.Overlaps(p));
  EXPECT_TRUE(shield.OverlapPoint({-3.2f, 0.2f}));
  // Circles against boxes.
  p.shape = TriggerArea::Shape::Circle;
  p.radius = 0.5f;
  probe.transform().SetPosition(Vector2{-3.6f, 0});
  EXPECT_TRUE(shield.Overlaps(p));
  probe.transform().SetPosition(Vector2{-4.0f, 0.0f});
  EXPECT_FALSE(shield.Overlaps(p));
}

// Counts, per other area, how many times it entered minus how many times it left.
class ContactBalance : public Behaviour {
public:
  std::map<const TriggerArea*, int> balance;

protected:
  void OnTriggerEnter2D(TriggerArea& other) override { ++balance[&other]; }
  void OnTriggerExit2D(TriggerArea& other) override { --balance[&other]; }
};

// Areas that stand still for many steps between random changes (moves of an
// object or of the parent of some, reshaping, switching off and on): after
// every frame the touching pairs are exactly the pairs that overlap now, and
// every pair has entered once more than it left exactly while it touches.
TEST_F(TriggerTest, StillAndMovedAreasAlwaysReportTheOverlapsOfNow) {
  Scene& s = *engine.activeScene();
  platform::RandomSource dice(11);
  GameObject& holder = s.CreateGameObject("Holder");
  std::vector<TriggerArea*> all;
  std::vector<ContactBalance*> balances;
  for (int i = 0; i < 8; ++i) {
    GameObject& o = s.CreateGameObject("Area" + std::to_string(i), i % 3 == 0 ? &holder : nullptr);
    auto& area = o.AddComponent<TriggerArea>(Vector2{1, 1});
    if (i % 4 == 1) area.shape = TriggerArea::Shape::Circle;
    balances.push_back(&o.AddComponent<ContactBalance>());
    o.transform().SetPosition(Vector2{dice.Range(-3.0f, 3.0f), dice.Range(-3.0f, 3.0f)});
    all.push_back(&area);
  }
  all.push_back(heroArea);
  all.push_back(spear->GetComponent<TriggerArea>());
  balances.push_back(nullptr);
  balances.push_back(nullptr);
  int touchingSeen = 0;
  for (int round = 0; round < 400; ++round) {
    if (dice.Range(0, 3) == 0) {
      TriggerArea& a = *all[static_cast<size_t>(dice.Range(0, static_cast<int32_t>(all.size())))];
      switch (dice.Range(0, 6)) {
        case 0: a.transform().SetPosition(Vector2{dice.Range(-3.0f, 3.0f), dice.Range(-3.0f, 3.0f)}); break;
        case 1: holder.transform().SetPosition(Vector2{dice.Range(-2.0f, 2.0f), 0}); break;
        case 2: a.size = {dice.Range(0.2f, 3.0f), dice.Range(0.2f, 3.0f)}; break;
        case 3: a.radius = dice.Range(0.1f, 2.0f); break;
        case 4: a.offset = {dice.Range(-1.0f, 1.0f), 0}; break;
        default: a.SetEnabled(!a.enabled()); break;
      }
    }
    Frames(1 + round % 2);
    for (size_t i = 0; i < all.size(); ++i) {
      for (size_t j = i + 1; j < all.size(); ++j) {
        const TriggerArea& a = *all[i];
        const TriggerArea& b = *all[j];
        const bool overlap = a.isActiveAndEnabled() && b.isActiveAndEnabled() && a.Overlaps(b);
        ASSERT_EQ(engine.physics().IsTouching(a, b), overlap) << "round " << round << ", areas " << i << " and " << j;
        touchingSeen += overlap ? 1 : 0;
        if (balances[i]) {
          ASSERT_EQ(balances[i]->balance[&b], overlap ? 1 : 0) << "round " << round;
        }
      }
    }
  }
  EXPECT_GT(touchingSeen, 200);  // the layout keeps areas touching often
}

}  // namespace
}  // namespace ir::engine::test
