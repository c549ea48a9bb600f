/*
 * Works out a button's state and tint afresh on each query from its flags, its canvas groups and
 * the scene's selection, so no cached state has to be refreshed. Click uses the same interactable
 * test as the tint.
 */
#include "engine/button.h"

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"

namespace ir::engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Button::OnDisable() {
  // Otherwise a button disabled while held would come back pressed when enabled again.
  hovered = false;
  pressed = false;
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke(&scene().handlers(), &engine().log());
  return true;
}

SelectionState Button::currentSelectionState() const {
  // The order sets the priority: a button that is pressed, hovered and selected reports Pressed,
  // but Disabled once it stops being interactable.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed) return SelectionState::Pressed;
  if (hovered) return SelectionState::Highlighted;
  EventSystem* es = scene().eventSystem();
  if (es && es->currentSelectedGameObject() == &gameObject()) return SelectionState::Selected;
  return SelectionState::Normal;
}

Color Button::CurrentTint() const {
  switch (currentSelectionState()) {
    case SelectionState::Normal: return colors.normalColor;
    case SelectionState::Highlighted: return colors.highlightedColor;
    case SelectionState::Pressed: return colors.pressedColor;
    case SelectionState::Selected: return colors.selectedColor;
    case SelectionState::Disabled: return colors.disabledColor;
  }
  return colors.normalColor;
}

}  // namespace ir::engine
