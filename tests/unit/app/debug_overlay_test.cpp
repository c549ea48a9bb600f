/*
 * Builds a scene of buttons around a selected one and checks the overlay made from it: a box per
 * interactable button, arrows to the neighbours that navigation would reach, and text lines about
 * the game's state. The scene helper loads an empty canvas and an event system, and each test then
 * adds its buttons and, if it needs one, a selection before building the overlay.
 */
#include "app/debug_overlay.h"

#include <algorithm>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "game/state/global.h"
#include "unit/game/core/game_fixture.h"

namespace ir::app {
namespace {

using engine::Button;
using engine::GameObject;
using engine::Vector2;

struct OverlayScene {
  game::testing::TestGame t;
  engine::EventSystem* events = nullptr;
  GameObject* canvas = nullptr;

  OverlayScene() {
    // The builder fills in canvas and events when the scene is loaded below, so both are set
    // before the constructor returns and Make can use canvas as a parent.
    t.game->engine().sceneManager().Register("OverlayScene", [this](engine::Scene& s) {
      canvas = &s.CreateGameObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
      events = &s.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    });
    t.game->engine().sceneManager().LoadSceneNow("OverlayScene");
  }
  // Gives each button the same 100 by 50 rectangle, which is the box size the test expects back.
  Button& Make(const std::string& name, Vector2 pos) {
    GameObject& o = t.game->engine().activeScene()->CreateGameObject(name, canvas);
    o.transform().SetLocalPosition(pos);
    o.AddComponent<engine::RectTransform>(Vector2{100, 50});
    o.AddComponent<engine::Image>();
    return o.AddComponent<Button>();
  }
};

// Returns the first arrow with that label, or null if there is none. The pointer leads into the
// overlay's own list, so the overlay must outlive it.
const frontend::DebugOverlay::Arrow* ArrowTo(const frontend::DebugOverlay& o, const std::string& label) {
  auto it = std::find_if(o.arrows.begin(), o.arrows.end(), [&](const auto& a) { return a.label == label; });
  return it == o.arrows.end() ? nullptr : &*it;
}

TEST(DebugOverlay, ShowsTheButtonsTheSelectionItsNeighboursAndTheFrame) {
  OverlayScene s;
  Button& centre = s.Make("Centre", {0, 0});
  s.Make("Above", {0, 200});
  s.Make("Right", {300, 0});
  // Off and Silent take the left and lower places, each ruled out as a target for a different
  // reason: one cannot be used, the other is outside navigation.
  s.Make("Off", {-300, 0}).interactable = false;
  Button& silent = s.Make("Silent", {0, -200});
  silent.navigation = Button::Navigation::None;
  s.t.game->global().currentStateID = game::StateID::DeathMenuState;
  s.events->SetSelectedGameObject(&centre.gameObject());

  frontend::DebugOverlay o = BuildDebugOverlay(*s.t.game);
  // Interactable buttons only, the selected one marked; a button left out of
  // navigation says so.
  std::vector<std::string> names;
  for (const auto& b : o.boxes) names.push_back(b.name + (b.selected ? "*" : ""));
  // Sorted so that the check does not depend on the order in which the overlay lists its boxes.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Above", "Centre*", "Right", "Silent (no navigation)"}));
  const auto centreBox = std::find_if(o.boxes.begin(), o.boxes.end(), [](const auto& b) { return b.selected; });
  ASSERT_NE(centreBox, o.boxes.end());
  EXPECT_FLOAT_EQ(centreBox->rect.width(), 100);
  EXPECT_FLOAT_EQ(centreBox->rect.height(), 50);

  // The arrows go where navigation would go: nothing to the left (the button
  // there is off), nothing down (the button there takes no part).
  ASSERT_EQ(o.arrows.size(), 2u);
  ASSERT_TRUE(ArrowTo(o, "up"));
  // Above sits at y 200 and Centre at y 0, so the arrow spans the full distance between the two
  // positions.
  EXPECT_FLOAT_EQ(ArrowTo(o, "up")->to.y - ArrowTo(o, "up")->from.y, 200);
  ASSERT_TRUE(ArrowTo(o, "right"));
  EXPECT_FLOAT_EQ(ArrowTo(o, "right")->to.x - ArrowTo(o, "right")->from.x, 300);
  EXPECT_EQ(s.events->currentSelectedGameObject(), &centre.gameObject());  // looking moves nothing

  auto has = [&](const std::string& text) { return std::find(o.lines.begin(), o.lines.end(), text) != o.lines.end(); };
  EXPECT_TRUE(has("screen: DeathMenuState"));
  EXPECT_TRUE(has("scene: OverlayScene"));
  EXPECT_TRUE(has("selected: Centre"));
  // The expected count is read from the scene, so adding a button to this test does not break the
  // line.
  EXPECT_TRUE(has(fmt::format("objects: {}", s.t.game->engine().activeScene()->objectCount())));
}

TEST(DebugOverlay, WithNothingSelectedShowsNoArrows) {
  OverlayScene s;
  s.Make("Only", {0, 0});
  frontend::DebugOverlay o = BuildDebugOverlay(*s.t.game);
  EXPECT_EQ(o.boxes.size(), 1u);
  EXPECT_TRUE(o.arrows.empty());
  EXPECT_NE(std::find(o.lines.begin(), o.lines.end(), "selected: (none)"), o.lines.end());
}

}  // namespace
}  // namespace ir::app
