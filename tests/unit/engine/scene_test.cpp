#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/transform.h"
#include "engine_fixture.h"

namespace ir::engine::test {
namespace {

class Lifecycle : public Behaviour {
public:
  // Shared: the scene (and so this component) may outlive the test body.
  explicit Lifecycle(std::shared_ptr<std::vector<std::string>> out) : out_(std::move(out)) {}
  GameObject* reference = nullptr;  // wired by the builder

protected:
  void Awake() override { Note("Awake" + std::string(reference ? "+ref" : "")); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (!updated_) Note("Update");
    updated_ = true;
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

private:
  void Note(const std::string& s) { out_->push_back(name() + "." + s); }
  std::shared_ptr<std::vector<std::string>> out_;
  bool updated_ = false;
};

TEST_F(EngineTest, BuiltSceneAwakensAfterTheBuilderAndStartsBeforeUpdate) {
  auto logp = std::make_shared<std::vector<std::string>>();
  auto& calls = *logp;
  Load([&](Scene& s) {
    auto& a = s.CreateGameObject("A");
    auto& lc = a.AddComponent<Lifecycle>(logp);
    lc.reference = &s.CreateGameObject("B");  // set after AddComponent: Awake still sees it
    auto& hidden = s.CreateGameObject("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Lifecycle>(logp);
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake+ref", "A.OnEnable"}));
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake+ref", "A.OnEnable", "A.Start", "A.Update"}));
  calls.clear();
  engine.activeScene()->Find("Hidden")->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
}

// Steps a behaviour that has them, noting each call; one built with
// `spawn` adds a stepping behaviour to its object in its first Update.
class Stepper : public Behaviour {
public:
  Stepper(std::shared_ptr<std::vector<std::string>> out, std::string tag, bool spawn = false)
      : out_(std::move(out)), tag_(std::move(tag)), spawn_(spawn) {}

protected:
  void FixedUpdate() override { out_->push_back(tag_ + ".fixed"); }
  void Update() override {
    out_->push_back(tag_ + ".update");
    if (spawn_) gameObject().AddComponent<Stepper>(out_, tag_ + "+");
    spawn_ = false;
  }

private:
  std::shared_ptr<std::vector<std::string>> out_;
  std::string tag_;
  bool spawn_;
};

// Only an Update of its own.
class UpdateOnly : public Behaviour {
public:
  UpdateOnly(std::shared_ptr<std::vector<std::string>> out, std::string tag)
      : out_(std::move(out)), tag_(std::move(tag)) {}

protected:
  void Update() override { out_->push_back(tag_ + ".update"); }

private:
  std::shared_ptr<std::vector<std::string>> out_;
  std::string tag_;
};

// In its Update, switches two other behaviours: disables one, enables the other.
class Switcher : public Behaviour {
public:
  Switcher(std::shared_ptr<std::vector<std::string>> out) : out_(std::move(out)) {}
  Behaviour* off = nullptr;
  Behaviour* on = nullptr;

protected:
  void Update() override {
    out_->push_back("switch.update");
    if (off) off->SetEnabled(false);
    if (on) on->SetEnabled(true);
    off = on = nullptr;
  }

private:
  std::shared_ptr<std::vector<std::string>> out_;
};

class Idle : public Behaviour {};

// The steps skip behaviours without a step of their own; the others keep
// their order whatever is interleaved, disabled, enabled later, added in a
// step or destroyed.
TEST_F(EngineTest, StepsKeepTheirOrderAmongBehavioursWithoutSteps) {
  auto logp = std::make_shared<std::vector<std::string>>();
  auto& calls = *logp;
  Load([&](Scene& s) {
    auto& o = s.CreateGameObject("O");
    o.AddComponent<Idle>();
    o.AddComponent<Stepper>(logp, "a");
    o.AddComponent<Idle>();
    o.AddComponent<UpdateOnly>(logp, "b");
    o.AddComponent<Stepper>(logp, "c").SetEnabled(false);
    o.AddComponent<Idle>();
    o.AddComponent<Stepper>(logp, "d", true);
  });
  clock().SetFrameSeconds(0.02);
  Frames(2);  // one fixed step a frame; d adds d+ in the first
  EXPECT_EQ(calls, (std::vector<std::string>{"a.fixed", "d.fixed", "a.update", "b.update", "d.update", "a.fixed",
                                             "d.fixed", "d+.fixed", "a.update", "b.update", "d.update", "d+.update"}));
  calls.clear();
  Scene& scene = *engine.activeScene();
  for (Behaviour* b : scene.behaviours())
    if (auto* c = dynamic_cast<Stepper*>(b); c && !c->enabled()) c->SetEnabled(true);
  for (Behaviour* b : scene.behaviours())
    if (auto* d = dynamic_cast<UpdateOnly*>(b)) scene.Destroy(d);
  Frames(1);  // c starts before the fixed step; b went at once (outside a frame)
  EXPECT_EQ(calls, (std::vector<std::string>{"a.fixed", "c.fixed", "d.fixed", "d+.fixed", "a.update", "c.update",
                                             "d.update", "d+.update"}));
}

// A step that switches behaviours later in the walk: the walk steps what is
// enabled when it gets there (the disabled one is skipped, the re-enabled
// one, started before, steps at once).
TEST_F(EngineTest, AStepThatSwitchesLaterBehavioursIsSeenByTheSameWalk) {
  auto logp = std::make_shared<std::vector<std::string>>();
  auto& calls = *logp;
  Switcher* switcher = nullptr;
  Behaviour *e = nullptr, *f = nullptr;
  Load([&](Scene& s) {
    auto& o = s.CreateGameObject("O");
    o.AddComponent<UpdateOnly>(logp, "a");
    switcher = &o.AddComponent<Switcher>(logp);
    e = &o.AddComponent<UpdateOnly>(logp, "e");
    o.AddComponent<Idle>();
    f = &o.AddComponent<UpdateOnly>(logp, "f");
    o.AddComponent<UpdateOnly>(logp, "g");
  });
  Frames(1);
  f->SetEnabled(false);
  Frames(1);
  calls.clear();
  switcher->off = e;
  switcher->on = f;
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "switch.update", "f.update", "g.update"}));
  calls.clear();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "switch.update", "f.update", "g.update"}));
}

// Only a FixedUpdate of its own.
class FixedOnly : public Behaviour {
public:
  FixedOnly(std::shared_ptr<std::vector<std::string>> out, std::string tag)
      : out_(std::move(out)), tag_(std::move(tag)) {}

protected:
  void FixedUpdate() override { out_->push_back(tag_ + ".fixed"); }

private:
  std::shared_ptr<std::vector<std::string>> out_;
  std::string tag_;
};

// Once a behaviour is known to lack a step, switching it leaves that step's
// walk as it was; switching it must still reach the walk of the step it has.
TEST_F(EngineTest, SwitchingABehaviourReachesTheWalkOfEachStepItHas) {
  auto logp = std::make_shared<std::vector<std::string>>();
  auto& calls = *logp;
  Behaviour *fixed = nullptr, *update = nullptr, *idle = nullptr;
  Load([&](Scene& s) {
    fixed = &s.CreateGameObject("F").AddComponent<FixedOnly>(logp, "f");
    idle = &s.CreateGameObject("I").AddComponent<Idle>();
    update = &s.CreateGameObject("U").AddComponent<UpdateOnly>(logp, "u");
  });
  clock().SetFrameSeconds(0.02);  // one fixed step a frame
  Frames(2);                      // each learns which step it lacks
  // One at a time, disabled or hidden with its object: each switch alone has
  // to reach the walk of its own step.
  std::vector<std::string> expected;
  for (bool hide : {false, true}) {
    for (Behaviour* b : {fixed, update, idle}) {
      calls.clear();
      expected.clear();
      if (hide)
        b->gameObject().SetActive(false);
      else
        b->SetEnabled(false);
      Frames(1);
      if (b != fixed) expected.push_back("f.fixed");
      if (b != update) expected.push_back("u.update");
      if (hide)
        b->gameObject().SetActive(true);
      else
        b->SetEnabled(true);
      Frames(1);
      expected.insert(expected.end(), {"f.fixed", "u.update"});
      EXPECT_EQ(calls, expected) << b->name() << (hide ? " hidden" : " disabled");
    }
  }
}

TEST_F(EngineTest, ActiveInHierarchyFollowsParentsAndFiresHooks) {
  auto logp = std::make_shared<std::vector<std::string>>();
  auto& calls = *logp;
  Scene& s = Empty();
  auto& root = s.CreateGameObject("Root");
  auto& child = s.CreateGameObject("Child", &root);
  child.AddComponent<Lifecycle>(logp);
  root.SetActive(false);
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  child.SetActive(false);
  root.SetActive(true);
  EXPECT_FALSE(child.activeInHierarchy());
  child.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Child.Awake", "Child.OnEnable", "Child.OnDisable", "Child.OnEnable"}));
}

TEST_F(EngineTest, FindByNamePathAndTag) {
  Scene& s = Empty();
  auto& a = s.CreateGameObject("A");
  auto& b = s.CreateGameObject("B", &a);
  auto& c = s.CreateGameObject("C", &b);
  c.SetTag("Fighter");
  c.SetActive(false);
  EXPECT_EQ(s.Find("C"), &c);
  EXPECT_EQ(s.Find("A/B/C"), &c);
  EXPECT_EQ(s.Find("/A/B"), &b);
  EXPECT_EQ(a.Find("B/C"), &c);
  EXPECT_EQ(s.Find("A/C"), nullptr);
  EXPECT_EQ(s.Find("Nope"), nullptr);
  EXPECT_EQ(s.FindWithTag("Fighter"), &c);
  EXPECT_EQ(c.Path(), "A/B/C");
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrame) {
  auto logp = std::make_shared<std::vector<std::string>>();
  auto& calls = *logp;
  struct Killer : Behaviour {
    GameObject* victim = nullptr;
    bool seenAliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      Destroy(victim);
      seenAliveAfterDestroy = scene().Find("Victim/Child") != nullptr || victim->name() == "Victim";
      victim = nullptr;
    }
  };
  Scene& s = Empty();
  auto& victim = s.CreateGameObject("Victim");
  s.CreateGameObject("Child", &victim).AddComponent<Lifecycle>(logp);
  auto& killer = s.CreateGameObject("K").AddComponent<Killer>();
  killer.victim = &victim;
  Frames(1);
  EXPECT_TRUE(killer.seenAliveAfterDestroy);
  EXPECT_EQ(s.Find("Victim"), nullptr);
  EXPECT_EQ(s.Find("Child"), nullptr);
  EXPECT_EQ(calls.back(), "Child.OnDestroy");
  EXPECT_EQ(s.roots().size(), 1u);
}

// An overlay joins every scene after the scene's own objects, and wakes with
// them; one added while a scene builds joins that scene already.
TEST_F(EngineTest, OverlaysAreBuiltIntoEveryScene) {
  auto logp = std::make_shared<std::vector<std::string>>();
  engine.sceneManager().Register("ParserScene", [&](Scene& s) {
    s.CreateGameObject("Loading").AddComponent<Lifecycle>(logp);
    if (engine.sceneManager().overlays.empty())
      engine.sceneManager().overlays.push_back(
          [logp](Scene& scene) { scene.CreateGameObject("Overlay").AddComponent<Lifecycle>(logp); });
  });
  engine.sceneManager().Register("LandscapeScene", [&](Scene& s) { s.CreateGameObject("Main"); });
  engine.sceneManager().LoadSceneNow("ParserScene");
  EXPECT_EQ(*logp,
            (std::vector<std::string>{"Loading.Awake", "Loading.OnEnable", "Overlay.Awake", "Overlay.OnEnable"}));
  ASSERT_EQ(engine.activeScene()->roots().size(), 2u);
  EXPECT_EQ(engine.activeScene()->roots().back()->name(), "Overlay");
  engine.sceneManager().LoadSceneNow("LandscapeScene");
  ASSERT_NE(engine.activeScene()->Find("Overlay"), nullptr);
  EXPECT_EQ(engine.activeScene()->roots().front()->name(), "Main");
  EXPECT_EQ(engine.sceneManager().overlays.size(), 1u);
}

TEST_F(EngineTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
  auto logp = std::make_shared<std::vector<std::string>>();
  auto& calls = *logp;
  int builds = 0;
  engine.sceneManager().Register("LandscapeScene", [&](Scene& s) {
    ++builds;
    s.CreateGameObject("Director").AddComponent<Lifecycle>(logp);
  });
  engine.sceneManager().LoadSceneNow("LandscapeScene");
  struct Reloader : Behaviour {
    bool reloadSeenOld = false;
    void Update() override {
      engine().sceneManager().LoadScene("LandscapeScene");
      reloadSeenOld = &engine().activeScene()->engine() == &engine();
    }
  };
  Scene* first = engine.activeScene();
  first->CreateGameObject("R").AddComponent<Reloader>();
  Frames(1);
  EXPECT_EQ(builds, 2);
  EXPECT_NE(engine.activeScene()->Find("Director"), nullptr);
  EXPECT_EQ(engine.activeScene()->Find("R"), nullptr);  // a fresh scene
  EXPECT_EQ(calls, (std::vector<std::string>{"Director.Awake", "Director.OnEnable", "Director.Start", "Director.Update",
                                             "Director.OnDisable", "Director.OnDestroy", "Director.Awake",
                                             "Director.OnEnable"}));
  EXPECT_FALSE(engine.sceneManager().LoadScene("NoSuchScene"));
  EXPECT_TRUE(capture->Contains("NoSuchScene"));
}

TEST_F(EngineTest, TransformComposesThroughRotatedAndMirroredParents) {
  Scene& s = Empty();
  auto& parent = s.CreateGameObject("P");
  parent.transform().SetLocalPosition(Vector2{2, 1});
  parent.transform().SetLocalRotation(90);
  auto& child = s.CreateGameObject("C", &parent);
  child.transform().SetLocalPosition(Vector2{1, 0});
  Vector2 p = child.transform().position().xy();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  // Moving along the child's own x axis moves up in the world.
  child.transform().Translate({1, 0});
  p = child.transform().position().xy();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);

  parent.transform().SetLocalRotation(0);
  parent.transform().SetLocalScale({-1, 1});  // mirrored
  child.transform().SetLocalPosition(Vector2{1, 0});
  EXPECT_NEAR(child.transform().position().x, 1, 1e-5);  // drawn on the other side
  EXPECT_NEAR(child.transform().TransformVector({1, 0}).x, -1, 1e-5);
  child.transform().SetLocalRotation(20);
  Vector2 right = child.transform().right();  // rotation only: unit length
  EXPECT_NEAR(right.magnitude(), 1, 1e-5);
  // World position survives re-parenting with worldPositionStays.
  Vector3 before = child.transform().position();
  child.SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, before.x, 1e-5);
  EXPECT_NEAR(child.transform().position().y, before.y, 1e-5);
  // A cycle is refused.
  parent.SetParent(&child);
  child.SetParent(&parent);
  parent.SetParent(&child);
  EXPECT_TRUE(capture->Contains("own descendant"));
  Vector2 back = parent.transform().InverseTransformPoint(parent.transform().TransformPoint({0.3f, -0.7f}));
  EXPECT_NEAR(back.x, 0.3f, 1e-5);
  EXPECT_NEAR(back.y, -0.7f, 1e-5);
}

TEST_F(EngineTest, SendMessageReachesEveryRegisteredComponent) {
  Scene& s = Empty();
  auto& o = s.CreateGameObject("O");
  int a = 0, b = 0;
  o.AddComponent<Behaviour>().RegisterMethod("Throw_Spear_Now", [&] { ++a; });
  auto& second = o.AddComponent<Behaviour>();
  second.RegisterMethod("Throw_Spear_Now", [&] { ++b; });
  second.SetEnabled(false);  // events reach disabled receivers too
  EXPECT_TRUE(o.SendMessage("Throw_Spear_Now"));
  EXPECT_FALSE(o.SendMessage("Nothing"));
  EXPECT_EQ(a + b, 2);
}

}  // namespace
}  // namespace ir::engine::test
