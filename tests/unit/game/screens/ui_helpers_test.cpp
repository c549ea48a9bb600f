// The screens' UI glue: popups that keep the focus inside, the focus frame
// and the map's scroller.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "game/screens/focus_frame.h"
#include "game/screens/map_scroll.h"
#include "game/screens/modal_popup.h"
#include "platform/log.h"
#include "platform/random_source.h"

namespace ir::game {
namespace {

// Builds small scenes in an engine and checks three things: popups covering a panel, the focus
// frame and the map's scroller. A test assigns build a lambda that creates its objects and keeps
// raw pointers to them, then calls Load, which runs the lambda as scene "S" and one frame. After
// that the tests act on the event system, the input feed or the component itself. The popup test
// reads its results straight after SetActive; the other two run frames first.
class UiHelpersTest : public ::testing::Test {
protected:
  platform::Logger log;
  platform::RandomSource random{1};
  engine::Engine engine{log, random};
  std::function<void(engine::Scene&)> build;

  // build must be assigned before this call: the registered callback runs it when the scene loads,
  // and calling an empty std::function throws std::bad_function_call.
  void Load() {
    engine.sceneManager().Register("S", [this](engine::Scene& s) { build(s); });
    engine.sceneManager().LoadSceneNow("S");
    engine.Frame();
  }
  // The position is local to the parent. The rect gives the button an area of 100 by 50 for the
  // pointer and for navigation to work with.
  static engine::Button& AddButton(engine::Scene& s, engine::GameObject* parent, const char* name, engine::Vector2 at) {
    auto& o = s.CreateGameObject(name, parent);
    o.transform().SetLocalPosition(at);
    o.AddComponent<engine::RectTransform>(engine::Vector2{100, 50});
    o.AddComponent<engine::Image>();
    return o.AddComponent<engine::Button>();
  }
};

TEST_F(UiHelpersTest, APopupCoversItsPanelsUntilTheLastOneOverThemCloses) {
  engine::Button *below = nullptr, *inside = nullptr;
  engine::GameObject *settings = nullptr, *item = nullptr;
  build = [&](engine::Scene& s) {
    auto& canvas = s.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    s.CreateGameObject("Events").AddComponent<engine::EventSystem>();
    auto& panel = s.CreateGameObject("Panel", &canvas);
    panel.AddComponent<engine::CanvasGroup>();
    auto& cover = panel.AddComponent<ModalCover>();
    below = &AddButton(s, &panel, "Below", {0, 0});
    // Both popups name the same cover, so it has two possible holders. They start inactive, which
    // leaves the panel usable when the scene opens.
    for (auto** popup : {&settings, &item}) {
      *popup = &s.CreateGameObject("Popup", &canvas);
      (*popup)->AddComponent<ModalPopup>().covers = {&cover};
      (*popup)->SetActive(false);
    }
    // The button hangs under settings and not under Panel, so the cover does not reach it.
    inside = &AddButton(s, settings, "Inside", {0, 200});
  };
  Load();
  EXPECT_TRUE(below->IsInteractable());
  settings->SetActive(true);
  item->SetActive(true);
  EXPECT_FALSE(below->IsInteractable());
  EXPECT_TRUE(inside->IsInteractable());
  // Navigation from inside the popup cannot reach the covered button.
  auto& es = *engine.activeScene()->eventSystem();
  es.SetSelectedGameObject(&inside->gameObject());
  EXPECT_FALSE(es.Navigate(engine::MoveDirection::Down));
  // item opened last and closes first. A cover kept as a plain on/off flag would release the panel
  // here; it has to go by the popups still open.
  item->SetActive(false);
  EXPECT_FALSE(below->IsInteractable()) << "settings still open";
  settings->SetActive(false);
  EXPECT_TRUE(below->IsInteractable());
}

TEST_F(UiHelpersTest, TheFocusFrameShowsForTheKeyboardFocusOrTheHover) {
  engine::Button* button = nullptr;
  engine::GameObject* frame = nullptr;
  build = [&](engine::Scene& s) {
    auto& canvas = s.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    s.CreateGameObject("Events").AddComponent<engine::EventSystem>();
    button = &AddButton(s, &canvas, "B", {0, 0});
    frame = &s.CreateGameObject("Frame", &button->gameObject());
    frame->SetActive(false);
    auto& f = button->gameObject().AddComponent<FocusFrame>();
    f.button = button;
    f.frame = frame;
  };
  Load();
  auto& es = *engine.activeScene()->eventSystem();
  EXPECT_FALSE(frame->activeSelf());
  // Selecting from code alone is not a sign that the player uses keys, so the frame stays hidden
  // until the key press below.
  es.SetSelectedGameObject(&button->gameObject());
  engine.Frame();
  EXPECT_FALSE(frame->activeSelf()) << "selected, but nobody has used keys yet";
  engine.inputFeed().Press("<Keyboard>/rightArrow");
  engine.Frame();
  EXPECT_TRUE(frame->activeSelf()) << "the keyboard focus";
  // The move ends keyboard use but leaves the selection alone, which is why the d-pad press below
  // brings the frame back without selecting again.
  engine.inputFeed().SetAxis2D("<Mouse>/position", 400, 300);
  engine.Frame();
  EXPECT_FALSE(frame->activeSelf()) << "a mouse player sees no focus";
  engine.inputFeed().Press("<Gamepad>/dpad/down");
  engine.Frame();
  EXPECT_TRUE(frame->activeSelf());
  es.SetSelectedGameObject(nullptr);
  engine.Frame();
  EXPECT_FALSE(frame->activeSelf());
  // The button sits at the origin, so this point is over it. Nothing is selected now, which leaves
  // the hover as the sole reason for the frame.
  es.PointerMove({0, 0});
  engine.Frame();
  EXPECT_TRUE(frame->activeSelf()) << "hovered";
  // The pointer is still over the button, so the frame must check the button's state as well as
  // the hover.
  button->interactable = false;
  engine.Frame();
  EXPECT_FALSE(frame->activeSelf()) << "a button that cannot be pressed shows no focus";
}

TEST_F(UiHelpersTest, TheMapFollowsTheFocusTheWheelAndPlacementsFromOutside) {
  MapScroll* scroll = nullptr;
  engine::GameObject *content = nullptr, *far = nullptr;
  build = [&](engine::Scene& s) {
    s.CreateGameObject("Events").AddComponent<engine::EventSystem>();
    content = &s.CreateGameObject("Content");
    // 280 is also the end to which the large scroll below is clamped.
    content->transform().SetLocalPosition(engine::Vector2{280, 0});
    far = &s.CreateGameObject("Far", content);
    scroll = &s.CreateGameObject("Scroll").AddComponent<MapScroll>();
    scroll->content = content;
    // Pairs an object with the content x that brings it into view: focusing Far moves the content
    // to -30.
    scroll->focusTargets = {{far, -30}};
  };
  Load();
  auto x = [&] { return content->transform().localPosition().x; };
  engine.activeScene()->eventSystem()->SetSelectedGameObject(far);
  // The content glides instead of jumping, so the frames give it time to cover the 310 units from
  // 280 to -30.
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_FLOAT_EQ(x(), -30);
  scroll->Scroll(10);  // far past the end: clamped
  // Far is still selected during these frames. An unchanged focus must not pull the map back to
  // -30, or the wheel would have no lasting effect.
  for (int i = 0; i < 30; ++i) engine.Frame();
  EXPECT_FLOAT_EQ(x(), 280);
  content->transform().SetLocalPosition(engine::Vector2{100, 0});
  // If the scroller kept its old target, these frames would carry the content from 100 back
  // towards 280.
  for (int i = 0; i < 10; ++i) engine.Frame();
  EXPECT_FLOAT_EQ(x(), 100) << "a placement from outside is the new rest";
}

}  // namespace
}  // namespace ir::game
