#include "game/screens/focus_frame.h"

#include "engine/button.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace ir::game {

bool FocusFrame::Lit() const {
  if (!button || !button->IsInteractable()) return false;
  if (button->hovered || button->pressed) return true;
  // The keyboard focus shows once keys, a pad or a remote are in use (always
  // on a TV); a mouse player's last click leaves no frame behind.
  const engine::EventSystem* es = scene().eventSystem();
  return es && es->currentSelectedGameObject() == &button->gameObject() && es->focusVisible();
}

void FocusFrame::Update() {
  if (frame && frame->activeSelf() != Lit()) frame->SetActive(Lit());
}

void FocusFrame::OnDisable() {
  if (frame) frame->SetActive(false);
}

}  // namespace ir::game
