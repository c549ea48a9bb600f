#pragma once
// What an in-window dialog or overlay does with the input while it is up:
// Take turns the game's own actions off (so keys reach only the dialog) and
// remembers the selected object; Give turns them back on if they were on and
// selects that object again, unless it is gone, hidden or one of the
// dialog's own buttons (then nothing is selected).
#include <initializer_list>

namespace ir::engine {
class EventSystem;
class GameObject;
class InputActionMap;
}  // namespace ir::engine

namespace ir::content {

class ModalFocus {
public:
  void Take(engine::InputActionMap* gameActions, engine::EventSystem* events);
  void Give(engine::InputActionMap* gameActions, engine::EventSystem* events,
            std::initializer_list<const engine::GameObject*> ownButtons);
  // The remembered object is not selected again (it may be going away with
  // the scene).
  void Forget() { selectedBefore_ = nullptr; }
  // Once a frame while the dialog is up: the focus stays on one of its two
  // buttons (`preferred` unless `other` was chosen), whatever a screen below
  // selected.
  static void KeepOn(engine::EventSystem* events, engine::GameObject* preferred, engine::GameObject* other);

private:
  bool actionsWereOn_ = false;
  engine::GameObject* selectedBefore_ = nullptr;
};

}  // namespace ir::content
