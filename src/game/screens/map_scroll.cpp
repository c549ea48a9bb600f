/*
 * Slides the map content toward target_, which the wheel, a focus change or an outside placement
 * can move. Update compares the content's x with lastSetX_ to tell its own steps from outside
 * ones, so every move made here has to go through SetX.
 */
#include "game/screens/map_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/input_action.h"
#include "engine/scene.h"

namespace ir::game {

float MapScroll::CurrentX() const { return content ? content->transform().localPosition().x : 0.0f; }

void MapScroll::SetX(float x) {
  if (!content) return;
  auto p = content->transform().localPosition();
  p.x = x;
  content->transform().SetLocalPosition(p);
  lastSetX_ = x;
}

void MapScroll::Start() {
  target_ = lastSetX_ = CurrentX();
  if (scrollWheel)
    wheelListener_ = scrollWheel->AddPerformed([this](const engine::InputActionCallbackContext& c) {
      // Only while the map is on screen.
      if (isActiveAndEnabled()) Scroll(c.ReadValueVector2().y);
    });
}

void MapScroll::OnDestroy() {
  if (scrollWheel && wheelListener_) scrollWheel->Remove(wheelListener_);
  wheelListener_ = 0;
}

void MapScroll::Scroll(float notches) {
  // Wheel up shows the left of the map.
  target_ = std::clamp(target_ + notches * wheelStep, minX, maxX);
}

void MapScroll::Update() {
  if (!content) return;
  const float x = CurrentX();
  if (std::fabs(x - lastSetX_) > 1e-3f) target_ = lastSetX_ = x;  // placed from outside
  if (engine::EventSystem* es = scene().eventSystem()) {
    engine::GameObject* selected = es->currentSelectedGameObject();
    if (selected != lastSelected_) {
      lastSelected_ = selected;
      // Walking up the parents lets focus on a child of a listed object count as focus on that
      // object.
      for (const auto& [object, at] : focusTargets)
        for (const engine::GameObject* o = selected; o; o = o->parent())
          if (o == object) target_ = std::clamp(at, minX, maxX);
    }
  }
  if (std::fabs(x - target_) < 0.5f) return;
  // At 60 frames a second a step is about 23 units; min and max keep the last one from
  // overshooting.
  const float step = glideSpeed * static_cast<float>(engine().time().unscaledDeltaTime());
  SetX(x < target_ ? std::min(target_, x + step) : std::max(target_, x - step));
}

}  // namespace ir::game
