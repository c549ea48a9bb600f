/*
 * Puts the tutorial controller into the scene and hangs its pictures on the battle's canvas. One
 * index ties everything together: slot i of InGameButtons gives the position, the hand's name, its
 * key hint and the controller's handObject and handAnimator entries. All three hands share one
 * animator controller and start hidden, while the arrow pictures become children of the buttons
 * themselves. The finished controller is stored in the AIHandler as the last step.
 */
#include "content/battle/tutorial_world.h"

#include <string>

#include "content/ambient/ambient_art.h"
#include "content/battle/clip_builder.h"
#include "content/battle/tutorial_art.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/text.h"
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
  // The keys address a child named "Hand", so the anchor that carries the animator stays still.
  // The hand drops from 18 to -6 by 0.35 s, rests there squeezed until 0.45 s and is back at 0.9
  // s; first and last keys agree, so a repeat shows no jump.
  auto tap = ClipBuilder("HAND TAP", 0.9f, true)
                 .Key("Hand", P::PositionY, {{0, 18}, {0.35f, -6}, {0.45f, -6}, {0.9f, 18}})
                 .Key("Hand", P::ScaleX, {{0, 1}, {0.35f, 0.92f}, {0.45f, 0.92f}, {0.9f, 1}})
                 .Key("Hand", P::ScaleY, {{0, 1}, {0.35f, 0.88f}, {0.45f, 0.88f}, {0.9f, 1}})
                 .Key("Hand", P::Alpha, {{0, 0.85f}, {0.35f, 1}, {0.9f, 0.85f}})
                 .Build();
  ControllerBuilder b("TutorialHand");
  b.State("HAND TAP", tap).Default("HAND TAP");
  return std::move(b).Build();
}

engine::Image& TutorialPicture(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                               ArtPtr art) {
  GameObject& o = s.CreateGameObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.AddComponent<engine::RectTransform>(size);
  auto& image = o.AddComponent<engine::Image>(Color::white());
  image.art = std::move(art);
  // The pictures lie on or near live controls; as raycast targets they would catch the taps meant
  // for the button.
  image.raycastTarget = false;
  return image;
}

// Beside the hand, the key a keyboard or pad player presses for the control
// it points at (the on-screen button itself is what a touch player taps).
void KeyHint(engine::Scene& s, GameObject& anchor, size_t control) {
  struct Hint {
    const char* key;
    const char* pad;
    float width;
    Vector2 at;  // from the hand, on the side away from the other hands
  };
  // Indexed by hand slot, in the order of kHandNames: left, right, jump. The index is not checked,
  // so it must stay below 3.
  static constexpr Hint kHints[3] = {{"\u2190", "pad \u25C0", 64, {-96, 4}},
                                     {"\u2192", "pad \u25B6", 64, {96, 4}},
                                     {"SPACE", "pad \u25B2 / Y", 118, {124, 4}}};
  const Hint& h = kHints[control];
  GameObject& cap = s.CreateGameObject("KeyHint", &anchor);
  cap.transform().SetLocalPosition(h.at);
  cap.AddComponent<engine::RectTransform>(Vector2{h.width, 58});
  auto& face = cap.AddComponent<engine::Image>(Color::white());
  face.art = ambient_art::KeyCapUi(h.width, 58);
  face.raycastTarget = false;
  auto text = [&](const char* name, const char* what, Vector2 at, Vector2 size, float font, Color color,
                  Color outline) {
    GameObject& o = s.CreateGameObject(name, &cap);
    o.transform().SetLocalPosition(at);
    o.AddComponent<engine::RectTransform>(size);
    auto& t = o.AddComponent<engine::Text>();
    t.SetText(what);
    t.fontSize = font;
    t.fontStyle = engine::FontStyle::Bold;
    t.color = color;
    t.outlineColor = outline;
    // A clear outline colour also sets the width to 0: the dark key label gets no outline, the
    // white pad label gets one of 2.
    t.outlineWidth = outline.a > 0 ? 2.0f : 0.0f;
  };
  // The word SPACE needs the smaller font to fit its box of 118 - 8 = 110; the single arrows have
  // 56 and use 36.
  text("Key", h.key, {0, 3}, {h.width - 8, 48}, control == 2 ? 24.0f : 36.0f, Color::RGBA8(34, 26, 22), Color::clear());
  text("Pad", h.pad, {0, -48}, {150, 30}, 20, Color::white(), Color::RGBA8(34, 26, 22));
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
    // The button's local position is reused as a canvas position, which holds only while the
    // button's parent shares the canvas's origin and scale. An empty slot falls back to a fixed
    // spot, so its hand is still built and the controller's arrays have no gaps.
    Vector2 at = button ? button->transform().localPosition().xy() : Vector2{0, -300};
    GameObject& anchor = s.CreateGameObject(kHandNames[i], &canvas);
    anchor.transform().SetLocalPosition(Vector2{at.x + 22, at.y + 186});
    // The name must stay "Hand", as the tap clip finds the picture by it. The key hint is its
    // sibling and so does not bob along.
    TutorialPicture(s, "Hand", &anchor, {0, 0}, {96, 116}, art::TutorialHand());
    KeyHint(s, anchor, i);
    auto& animator = anchor.AddComponent<engine::Animator>(hand);
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // Both switches start off: a tapping hand needs its object activated and its animator enabled.
    animator.SetEnabled(false);
    anchor.SetActive(false);
    tutorial.handObject[i] = &anchor;
    tutorial.handAnimator[i] = &animator;
  }
  // The hints ride on their controls, so they show and hide with them.
  if (engine::Button* jump = ai.InGameButtons[game::kJumpButtonSlot])
    tutorial.jumpArrow = &TutorialPicture(s, "JumpArrow", &jump->gameObject(), {0, 66}, {64, 38}, art::HintJump());
  // Without the button there is nothing to hang the arrow on, and leftArrow keeps the value the
  // controller was constructed with.
  if (engine::Button* left = ai.InGameButtons[game::kLeftButtonSlot])
    tutorial.leftArrow = &TutorialPicture(s, "LeftArrow", &left->gameObject(), {0, 64}, {64, 34}, art::HintLeft());
  ai.tutorial = &tutorial;
  return &tutorial;
}

}  // namespace ir::content
