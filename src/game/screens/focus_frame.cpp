#include "game/screens/focus_frame.h"

#include "engine/button.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace ir::game {

bool FocusFrame::Lit() const {
  if (!button) return false;
  bool marked = button->hovered || button->pressed;
  if (!marked) {
    // The keyboard focus shows once keys, a pad or a remote are in use
    // (always on a TV); a mouse player's last click leaves no frame behind.
    const engine::EventSystem* es = scene().eventSystem();
    marked = es && es->currentSelectedGameObject() == &button->gameObject() && es->focusVisible();
  }
  // Asked last: it walks the canvas groups above the button, and most
  // buttons on a screen are neither hovered nor selected.
  return marked && button->IsInteractable();
}

void FocusFrame::Update() {
  if (frame && frame->activeSelf() != Lit()) frame->SetActive(Lit());
}

void FocusFrame::OnDisable() {
  if (frame) frame->SetActive(false);
}

}  // namespace ir::game
