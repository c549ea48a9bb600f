// Look-ups by name and by type: the scene remembers answers and keeps lists
// per kind, and every change of the scene must show in the next answer.
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine_fixture.h"

namespace ir::engine::test {
namespace {

// A game's own button class: found as a Button, and as itself.
class FancyButton : public Button {};

// Destroys its target during a frame (deferred) and looks the name up at once.
class NameProbe : public Behaviour {
public:
  GameObject* target = nullptr;
  std::string name;
  bool looked = false;
  GameObject* seen = nullptr;

protected:
  void Update() override {
    if (!target) return;
    (void)scene().Find(name);  // remembered before the destruction
    Destroy(target);
    seen = scene().Find(name);
    looked = true;
    target = nullptr;
  }
};

TEST_F(EngineTest, FindByNameSeesEveryCreationRenameAndDestruction) {
  Scene& s = Empty();
  EXPECT_EQ(s.Find("X"), nullptr);  // a missing name is remembered too
  GameObject& first = s.CreateGameObject("X");
  EXPECT_EQ(s.Find("X"), &first);
  GameObject& second = s.CreateGameObject("X");
  EXPECT_EQ(s.Find("X"), &first);  // the first in creation order
  first.SetName("Y");
  EXPECT_EQ(s.Find("X"), &second);
  EXPECT_EQ(s.Find("Y"), &first);
  second.SetName("Y");
  EXPECT_EQ(s.Find("X"), nullptr);
  EXPECT_EQ(s.Find("Y"), &first);

  // Outside a frame destruction is at once, children go with their parent.
  GameObject& child = s.CreateGameObject("Child", &first);
  EXPECT_EQ(s.Find("Child"), &child);
  s.Destroy(&first);
  EXPECT_EQ(s.Find("Y"), &second);
  EXPECT_EQ(s.Find("Child"), nullptr);

  // Inside a frame the object is gone from look-ups at once, though it lives
  // to the frame's end.
  auto& probe = s.CreateGameObject("Probe").AddComponent<NameProbe>();
  probe.target = &second;
  probe.name = "Y";
  Frames(1);
  EXPECT_TRUE(probe.looked);
  EXPECT_EQ(probe.seen, nullptr);
  EXPECT_EQ(s.Find("Y"), nullptr);
  GameObject& again = s.CreateGameObject("Y");
  EXPECT_EQ(s.Find("Y"), &again);
}

// More names than the scene remembers: the ones past the limit are still
// answered (by a search), and right.
TEST_F(EngineTest, FindAnswersNamesPastTheRememberedOnes) {
  Scene& s = Empty();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 80; ++i) objects.push_back(&s.CreateGameObject("O" + std::to_string(i)));
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 80; ++i) EXPECT_EQ(s.Find("O" + std::to_string(i)), objects[static_cast<size_t>(i)]);
  objects[70]->SetName("Renamed");
  EXPECT_EQ(s.Find("O70"), nullptr);
  EXPECT_EQ(s.Find("Renamed"), objects[70]);
}

TEST_F(EngineTest, TypeLookUpsFindDerivedClassesInCreationOrder) {
  Scene& s = Empty();
  GameObject& a = s.CreateGameObject("A");
  a.AddComponent<Image>();
  auto& plain = a.AddComponent<Button>();
  GameObject& b = s.CreateGameObject("B");
  b.AddComponent<Text>();
  auto& fancy = b.AddComponent<FancyButton>();
  GameObject& c = s.CreateGameObject("C");
  auto& last = c.AddComponent<Button>();
  auto& image1 = c.AddComponent<Image>();
  auto& image2 = c.AddComponent<Image>();

  EXPECT_EQ(a.GetComponent<Button>(), &plain);
  EXPECT_EQ(b.GetComponent<Button>(), &fancy);
  EXPECT_EQ(b.GetComponent<FancyButton>(), &fancy);
  EXPECT_EQ(a.GetComponent<FancyButton>(), nullptr);
  EXPECT_EQ(b.GetComponent<Image>(), nullptr);
  EXPECT_EQ(b.GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(c.GetComponents<Image>(), (std::vector<Image*>{&image1, &image2}));
  EXPECT_EQ(s.FindObjectsOfType<Button>(), (std::vector<Button*>{&plain, &fancy, &last}));
  EXPECT_EQ(s.FindObjectsOfType<FancyButton>(), (std::vector<FancyButton*>{&fancy}));

  s.Destroy(&fancy);
  EXPECT_EQ(s.FindObjectsOfType<Button>(), (std::vector<Button*>{&plain, &last}));
  GameObject& d = s.CreateGameObject("D", &c);
  auto& newest = d.AddComponent<Button>();
  s.Destroy(&a);
  EXPECT_EQ(s.FindObjectsOfType<Button>(), (std::vector<Button*>{&last, &newest}));
  EXPECT_EQ(c.GetComponentInChildren<Button>(), &last);
  EXPECT_EQ(d.GetComponentInParent<Image>(), &image1);
}

// The scene's event system and camera are the first enabled ones; the event
// system forgets a destroyed object it had selected.
TEST_F(EngineTest, TheSceneAnswersItsFirstEnabledEventSystemAndCamera) {
  Scene& s = Empty();
  EXPECT_EQ(s.eventSystem(), nullptr);
  EXPECT_EQ(s.mainCamera(), nullptr);
  auto& first = s.CreateGameObject("E1").AddComponent<EventSystem>();
  auto& second = s.CreateGameObject("E2").AddComponent<EventSystem>();
  auto& cam1 = s.CreateGameObject("Cam1").AddComponent<Camera>();
  auto& cam2 = s.CreateGameObject("Cam2").AddComponent<Camera>();
  EXPECT_EQ(s.eventSystem(), &first);
  EXPECT_EQ(s.mainCamera(), &cam1);
  first.SetEnabled(false);
  cam1.gameObject().SetActive(false);
  EXPECT_EQ(s.eventSystem(), &second);
  EXPECT_EQ(s.mainCamera(), &cam2);
  first.SetEnabled(true);
  EXPECT_EQ(s.eventSystem(), &first);

  GameObject& selected = s.CreateGameObject("Selected");
  first.SetSelectedGameObject(&selected);
  second.SetSelectedGameObject(&selected);
  s.Destroy(&selected);
  EXPECT_EQ(first.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(second.currentSelectedGameObject(), nullptr);
  s.Destroy(&first);
  s.Destroy(&cam2);
  EXPECT_EQ(s.eventSystem(), &second);
  EXPECT_EQ(s.mainCamera(), nullptr);
}

// A CanvasGroup on a parent decides whether a button can be pressed, until a
// group that ignores its parents.
TEST_F(EngineTest, CanvasGroupsAboveAButtonDecideItsInteraction) {
  Scene& s = Empty();
  GameObject& root = s.CreateGameObject("Root");
  auto& outer = root.AddComponent<CanvasGroup>();
  GameObject& panel = s.CreateGameObject("Panel", &root);
  auto& inner = panel.AddComponent<CanvasGroup>();
  GameObject& o = s.CreateGameObject("Button", &panel);
  auto& button = o.AddComponent<Button>();
  EXPECT_TRUE(button.IsInteractable());
  outer.interactable = false;
  EXPECT_FALSE(button.IsInteractable());
  inner.ignoreParentGroups = true;
  EXPECT_TRUE(button.IsInteractable());
  inner.SetEnabled(false);
  EXPECT_FALSE(button.IsInteractable());
  outer.alpha = 0.5f;
  inner.SetEnabled(true);
  inner.alpha = 0.5f;
  EXPECT_FLOAT_EQ(EffectiveGroupAlpha(o), 0.5f);  // ignores its parents
  inner.ignoreParentGroups = false;
  EXPECT_FLOAT_EQ(EffectiveGroupAlpha(o), 0.25f);
  outer.blocksRaycasts = false;
  EXPECT_FALSE(GroupsBlockRaycasts(o));
}

}  // namespace
}  // namespace ir::engine::test
