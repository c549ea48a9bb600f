#include "game/screens/focus_frame.h"

#include "engine/button.h"
#include "engine/game_object.h"

namespace ir::game {

bool FocusFrame::Lit() const {
  if (!button || !button->IsInteractable()) return false;
  const engine::SelectionState s = button->currentSelectionState();
  return s == engine::SelectionState::Selected || s == engine::SelectionState::Highlighted ||
         s == engine::SelectionState::Pressed;
}

void FocusFrame::Update() {
  if (frame && frame->activeSelf() != Lit()) frame->SetActive(Lit());
}

void FocusFrame::OnDisable() {
  if (frame) frame->SetActive(false);
}

}  // namespace ir::game
