/*
 * Takes a snapshot of the active scene as text lines, boxes and arrows for the frontend to draw.
 * It fills them in stages and returns early when a stage has nothing to build on: without a scene
 * there are four lines, and without a visible selection there are no arrows. Nothing is kept
 * between calls.
 */
#include "app/debug_overlay.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "game/core/game.h"
#include "game/state/global.h"
#include "game/state/state_id.h"

namespace ir::app {

frontend::DebugOverlay BuildDebugOverlay(game::Game& game) {
  frontend::DebugOverlay overlay;
  engine::Engine& engine = game.engine();
  const engine::Time& time = engine.time();
  engine::Scene* scene = engine.activeScene();
  // Unscaled, so the line shows the real frame time even when game time is slowed or stopped.
  const double dt = time.unscaledDeltaTime();
  overlay.lines.push_back(fmt::format("screen: {}", game::StateIDName(game.global().currentStateID)));
  overlay.lines.push_back(fmt::format("scene: {}", scene ? scene->name() : std::string("(none)")));
  // A dt of 0.02 shows as 20.0 ms (50 fps). A dt of zero shows 0 fps instead of dividing by it.
  overlay.lines.push_back(fmt::format("frame: {:.1f} ms ({:.0f} fps)", dt * 1000, dt > 0 ? 1 / dt : 0.0));
  overlay.lines.push_back(fmt::format("objects: {}", scene ? scene->objectCount() : 0));
  if (!scene) return overlay;

  engine::EventSystem* events = scene->eventSystem();
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  overlay.lines.push_back(fmt::format("selected: {}", selected ? selected->name() : std::string("(none)")));
  for (engine::Button* button : scene->FindObjectsOfType<engine::Button>()) {
    // The selected button is left out here because it gets its own box below, marked as selected;
    // otherwise it would be drawn twice.
    if (!button->IsInteractable() || &button->gameObject() == selected) continue;
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) continue;
    std::string name = button->gameObject().name();
    if (button->navigation == engine::Button::Navigation::None) name += " (no navigation)";
    overlay.boxes.push_back({rect->WorldRect(), std::move(name), false});
  }
  auto* selectedRect = selected ? selected->GetComponent<engine::RectTransform>() : nullptr;
  // An inactive selection is still named in the lines, but gets no box and no arrows.
  if (!selectedRect || !selected->activeInHierarchy()) return overlay;
  const engine::Rect from = selectedRect->WorldRect();
  overlay.boxes.push_back({from, selected->name(), true});
  constexpr std::array<std::pair<engine::MoveDirection, const char*>, 4> directions = {{
      {engine::MoveDirection::Up, "up"},
      {engine::MoveDirection::Down, "down"},
      {engine::MoveDirection::Left, "left"},
      {engine::MoveDirection::Right, "right"},
  }};
  for (const auto& [direction, label] : directions) {
    // events cannot be null here: a selected object came from it, and without one the function has
    // already returned.
    engine::Button* target = events->NavigationTarget(direction);
    auto* targetRect = target ? target->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // A direction that leads nowhere gets no arrow, which shows a dead end in the layout.
    if (!targetRect) continue;
    overlay.arrows.push_back({from.center(), targetRect->WorldRect().center(), label});
  }
  return overlay;
}

}  // namespace ir::app
