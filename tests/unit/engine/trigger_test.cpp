#include <string>
#include <vector>

#include "engine/trigger_area.h"
#include "engine_fixture.h"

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

}  // namespace
}  // namespace ir::engine::test
