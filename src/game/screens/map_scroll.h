#pragma once
// The castle map's scrolling: the map is wider than the screen, and its
// content object slides between two x positions. The mouse wheel scrolls it;
// when the keyboard or pad focus moves to a castle near an edge it glides to
// show that castle. The castle map itself also places it (UpdateMap sets -30
// or 280); the scroller takes any position set from outside as its new rest.
#include <utility>
#include <vector>

#include "engine/behaviour.h"

namespace ir::engine {
class GameObject;
class InputAction;
}  // namespace ir::engine

namespace ir::game {

class MapScroll : public engine::Behaviour {
public:
  engine::GameObject* content = nullptr;
  float minX = -30;
  float maxX = 280;
  // Canvas units per wheel notch, and glide speed in units per real second.
  float wheelStep = 80;
  float glideSpeed = 1400;
  // Objects (a castle's button) and the content x that shows them.
  std::vector<std::pair<engine::GameObject*, float>> focusTargets;
  // "UI/ScrollWheel"; may be null.
  engine::InputAction* scrollWheel = nullptr;

  void Scroll(float notches);
  float target() const { return target_; }

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  float CurrentX() const;
  void SetX(float x);
  engine::GameObject* lastSelected_ = nullptr;
  float target_ = 0;
  float lastSetX_ = 0;
  int wheelListener_ = 0;
};

}  // namespace ir::game
