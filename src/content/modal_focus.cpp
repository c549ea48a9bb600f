/*
 * Moves input from the game to a dialog and back, with Take saving the state that the matching
 * Give restores and then clears.
 */
#include "content/modal_focus.h"

#include <algorithm>

#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/input_action_asset.h"

namespace ir::content {

void ModalFocus::Take(engine::InputActionMap* gameActions, engine::EventSystem* events) {
  // A null map counts as off, so Give won't turn it on.
  actionsWereOn_ = gameActions && gameActions->enabled();
  if (actionsWereOn_) gameActions->Disable();
  selectedBefore_ = events ? events->currentSelectedGameObject() : nullptr;
}

void ModalFocus::Give(engine::InputActionMap* gameActions, engine::EventSystem* events,
                      std::initializer_list<const engine::GameObject*> ownButtons) {
  if (actionsWereOn_ && gameActions) gameActions->Enable();
  // Cleared so that a second Give can't enable the actions again.
  actionsWereOn_ = false;
  if (events) {
    engine::GameObject* back = selectedBefore_;
    const bool usable =
        back && back->activeInHierarchy() && std::find(ownButtons.begin(), ownButtons.end(), back) == ownButtons.end();
    events->SetSelectedGameObject(usable ? back : nullptr);
  }
  selectedBefore_ = nullptr;
}

void ModalFocus::KeepOn(engine::EventSystem* events, engine::GameObject* preferred, engine::GameObject* other) {
  if (!events) return;
  engine::GameObject* now = events->currentSelectedGameObject();
  // Selects only on a change, so a choice of the other button survives.
  if (now != preferred && now != other) events->SetSelectedGameObject(preferred);
}

}  // namespace ir::content
