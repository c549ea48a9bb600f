#pragma once
// The battle fixture with the dragon and the tutorials added: the dragon's
// object with a stand-in animator (its states and triggers, no events: the
// tests raise the dragon's animation events by hand), its controller, hover
// and off-screen points, the tagged trigger area a returned fireball strikes,
// the health bar, the tutorial controller with three hands and two hints,
// images on the in-game buttons and an event system for the focus.
#include <memory>
#include <string>

#include "engine/event_system.h"
#include "engine/image.h"
#include "game/analytics/analytics.h"
#include "game/battle/dragon.h"
#include "game/battle/tutorial_controller.h"
#include "unit/game/battle/battle_fixture.h"

namespace ir::game::testing {

inline std::shared_ptr<const engine::AnimatorController> MiniDragonController() {
  auto c = std::make_shared<engine::AnimatorController>();
  for (const char* s : {"ENTRY", "FLY IN", "HOVERING", "SPIT", "DAMAGE", "DEFEATED", "EXIT", "GOING"})
    c->states.push_back(engine::State(s, nullptr));
  for (auto [trigger, to] : std::initializer_list<std::pair<const char*, const char*>>{{"AnyStateToEntry", "FLY IN"},
                                                                                       {"Hovering", "HOVERING"},
                                                                                       {"Spit", "SPIT"},
                                                                                       {"Damage", "DAMAGE"},
                                                                                       {"Defeated", "DEFEATED"},
                                                                                       {"DragonExit", "EXIT"},
                                                                                       {"DragonGoing", "GOING"},
                                                                                       {"Entry", "ENTRY"}})
    c->transitions.push_back(engine::FromAnyState(to, trigger));
  c->defaultState = "ENTRY";
  return c;
}

// The battle fixture's scene plus the dragon and the tutorials (see the top).
struct DragonBattleFixture : BattleFixture {
  // The records and first-time steps the dragon and the tutorials report.
  platform::FakeDeviceInfo device;
  Analytics analytics{global,
                      tables,
                      statics,
                      device,
                      [this] { return engine.time().time(); },
                      [this] { return engine.time().realtimeSinceStartup(); },
                      logger};
  std::shared_ptr<CaptureAnalyticsSink> reports = std::make_shared<CaptureAnalyticsSink>();
  Dragon* dragon = nullptr;
  TutorialController* tutorial = nullptr;
  engine::Transform* dragonTag = nullptr;  // what a returned fireball touches
  std::array<engine::Image*, 3> controlImages{};

  DragonBattleFixture() {
    analytics.sinks.Add(reports);
    engine.sceneManager().Register("DragonBattle", [this](engine::Scene& s) {
      Build(s);
      BuildDragonAndTutorial(s);
    });
  }

  void BuildDragonAndTutorial(engine::Scene& s) {
    s.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    for (size_t i = 0; i < 4; ++i) {
      engine::Button* b = ai->InGameButtons[i];
      auto& image = b->gameObject().AddComponent<engine::Image>(engine::Color{1, 1, 1, 0.85f});
      b->targetGraphic = &image;
      if (i < 3) controlImages[i] = &image;
    }
    engine::GameObject& root = s.CreateGameObject("Dragon");
    root.transform().SetLocalPosition(engine::Vector3{13, 4.5f, 0});
    ai->dragon = &root;
    ai->dragonAnimator = &root.AddComponent<engine::Animator>(MiniDragonController());
    dragon = &root.AddComponent<Dragon>(*ai, sound, &analytics.flurry);
    ai->dragonController = dragon;
    engine::GameObject& hit = s.CreateGameObject("DragonHit", &root);
    hit.SetTag("Dragon");
    ai->dragonCollider = &hit.AddComponent<engine::TriggerArea>(engine::Vector2{1, 1});
    dragonTag = &hit.transform();
    auto point = [&s](const std::string& name, float x) {
      engine::GameObject& o = s.CreateGameObject(name);
      o.transform().SetLocalPosition(engine::Vector2{x, 4.5f});
      return &o.transform();
    };
    dragon->dragonTargetPosL = point("DragonTargetPosL", -3.2f);
    dragon->dragonTargetPosR = point("DragonTargetPosR", 3.2f);
    dragon->dragonSpawnPosL = point("DragonSpawnPosL", -13);
    dragon->dragonSpawnPosR = point("DragonSpawnPosR", 13);
    root.SetActive(false);
    engine::GameObject& bar = s.CreateGameObject("DragonHealthBar");
    ai->dragonHealthBarParent = &bar;
    ai->dragonHealthBar = &s.CreateGameObject("Fill", &bar).transform();
    bar.SetActive(false);

    tutorial = &s.CreateGameObject("Tutorial").AddComponent<TutorialController>(*ai, &analytics.flurry);
    for (size_t i = 0; i < 3; ++i) {
      engine::GameObject& hand = s.CreateGameObject("Hand" + std::to_string(i));
      tutorial->handObject[i] = &hand;
      tutorial->handAnimator[i] = &hand.AddComponent<engine::Animator>(MiniDragonController());
      hand.SetActive(false);
    }
    tutorial->jumpArrow = &s.CreateGameObject("JumpArrow").AddComponent<engine::Image>();
    tutorial->leftArrow = &s.CreateGameObject("LeftArrow").AddComponent<engine::Image>();
    ai->tutorial = tutorial;
  }

  // A run of the castle with the three tutorial flags as given (true: due).
  void StartRunWithTutorials(int castle, bool spearFear, bool cannonKaboom, bool dragonBurp) {
    global.levelId = castle;
    global.set_isTutorial(spearFear);
    global.set_isTutorialForBomb(cannonKaboom);
    global.set_isTutorialForDragon(dragonBurp);
    engine.sceneManager().LoadSceneNow("DragonBattle");
    engine.Frame();
    ai->ShowInGameButtons(true);
    statics.isGameStart = true;
  }
  void StartDragonRun() { StartRunWithTutorials(2, false, false, false); }

  // Plays the first `waves` waves of the run by answering every attack
  // (fireballs excepted: there is no dragon before the end of wave 4).
  void PlayWaves(int waves) {
    for (int w = 0; w < waves; ++w) {
      int kills = tables.AIHandler.maxEnemies_Array[static_cast<size_t>(ai->difficulty_ID)];
      for (int k = 0; k < kills; ++k) {
        ASSERT_NE(ai->currentAINumber, kFireBall) << "wave " << w << " kill " << k;
        ReleaseAndKill();
      }
      ASSERT_TRUE(ai->wait_For_Wave) << "wave " << w;
      if (w + 1 < waves) RunSeconds(3.2);
    }
  }
  // The dragon's fly-in clip has raised its arrival event.
  void Arrive() { dragon->PlayHoveringAnim(); }
  // The spit's throw frame; the fireball leaves with the next frame.
  void ReleaseFireBall() {
    ASSERT_EQ(ai->currentAINumber, kFireBall);
    ai->Throw_FireBall = true;
    engine.Frame();
    ASSERT_TRUE(ai->isAIWorking);
  }
  // The numbered records reported so far, in order.
  std::vector<std::string> Reported() const {
    std::vector<std::string> names;
    for (const auto& e : reports->events()) names.push_back(e.name);
    return names;
  }
  const CaptureAnalyticsSink::Event* Last(const std::string& name) const {
    const CaptureAnalyticsSink::Event* found = nullptr;
    for (const auto& e : reports->events())
      if (e.name == name) found = &e;
    return found;
  }
  bool Greyed(int control) const { return controlImages[static_cast<size_t>(control)]->color.r < 0.75f; }
  bool Enabled(int control) const { return ai->InGameButtons[static_cast<size_t>(control)]->interactable; }
  bool HandShown(int control) const { return tutorial->handObject[static_cast<size_t>(control)]->activeSelf(); }
};

}  // namespace ir::game::testing
