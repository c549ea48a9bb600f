#include "content/battle/tutorial_world.h"

#include <string>

#include "content/battle/clip_builder.h"
#include "content/battle/tutorial_art.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "game/battle/ai_handler.h"
#include "game/battle/tutorial_controller.h"

namespace ir::content {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using P = engine::AnimatedProperty;

namespace {

// A tap: the hand dips onto the control and presses, then lifts again.
std::shared_ptr<const engine::AnimatorController> TutorialHandController() {
  auto tap = ClipBuilder("HAND TAP", 0.9f, true)
                 .Key("Hand", P::PositionY, {{0, 18}, {0.35f, -6}, {0.45f, -6}, {0.9f, 18}})
                 .Key("Hand", P::ScaleX, {{0, 1}, {0.35f, 0.92f}, {0.45f, 0.92f}, {0.9f, 1}})
                 .Key("Hand", P::ScaleY, {{0, 1}, {0.35f, 0.88f}, {0.45f, 0.88f}, {0.9f, 1}})
                 .Key("Hand", P::Alpha, {{0, 0.85f}, {0.35f, 1}, {0.9f, 0.85f}})
                 .Build();
  ControllerBuilder b("TutorialHand");
  b.State("HAND TAP", tap).Default("HAND TAP");
  return b.Build();
}

engine::Image& TutorialPicture(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                               ArtPtr art) {
  GameObject& o = s.CreateGameObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.AddComponent<engine::RectTransform>(size);
  auto& image = o.AddComponent<engine::Image>(Color::white());
  image.art = std::move(art);
  image.raycastTarget = false;
  return image;
}

}  // namespace

game::TutorialController* BuildTutorial(engine::Scene& s, game::AIHandler& ai, game::FlurryClass* flurry,
                                        GameObject& canvas) {
  GameObject& root = s.CreateGameObject("Tutorial");
  auto& tutorial = root.AddComponent<game::TutorialController>(ai, flurry);
  auto hand = TutorialHandController();
  static constexpr const char* kHandNames[3] = {"HandLeft", "HandRight", "HandJump"};
  for (size_t i = 0; i < 3; ++i) {
    engine::Button* button = ai.InGameButtons[i];
    Vector2 at = button ? button->transform().localPosition().xy() : Vector2{0, -300};
    GameObject& anchor = s.CreateGameObject(kHandNames[i], &canvas);
    anchor.transform().SetLocalPosition(Vector2{at.x + 22, at.y + 186});
    TutorialPicture(s, "Hand", &anchor, {0, 0}, {96, 116}, art::TutorialHand());
    auto& animator = anchor.AddComponent<engine::Animator>(hand);
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator.SetEnabled(false);
    anchor.SetActive(false);
    tutorial.handObject[i] = &anchor;
    tutorial.handAnimator[i] = &animator;
  }
  // The hints ride on their controls, so they show and hide with them.
  if (engine::Button* jump = ai.InGameButtons[game::kJumpButtonSlot])
    tutorial.jumpArrow = &TutorialPicture(s, "JumpArrow", &jump->gameObject(), {0, 66}, {64, 38}, art::HintJump());
  if (engine::Button* left = ai.InGameButtons[game::kLeftButtonSlot])
    tutorial.leftArrow = &TutorialPicture(s, "LeftArrow", &left->gameObject(), {0, 64}, {64, 34}, art::HintLeft());
  ai.tutorial = &tutorial;
  return &tutorial;
}

}  // namespace ir::content
