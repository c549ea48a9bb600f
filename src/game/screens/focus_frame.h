#pragma once
// Shows a frame around a button while it has the keyboard / pad focus (once
// the player uses keys, a pad or a remote, and always on a TV) or the mouse
// hovers it, so the player sees what Enter or the pad's A button will press.
// The frame is a child object of the button that the scene builder makes;
// this component only switches it.
#include "engine/behaviour.h"

namespace ir::engine {
class Button;
class GameObject;
}  // namespace ir::engine

namespace ir::game {

class FocusFrame : public engine::Behaviour {
public:
  engine::Button* button = nullptr;
  engine::GameObject* frame = nullptr;

  // True while the button is hovered or pressed, or selected with the
  // keyboard focus shown (and can be pressed).
  bool Lit() const;

protected:
  void Update() override;
  void OnDisable() override;
};

}  // namespace ir::game
