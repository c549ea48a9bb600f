#pragma once
// A pressable UI element. Clicked by the pointer (press and release over it),
// by Submit while it is the selected object, or by code (Click). Listeners
// are direct functions or handler names bound through the scene's
// HandlerRegistry:  button.onClick.AddNamed("AIHandler.OnClickJump");
#include <array>

#include "engine/behaviour.h"
#include "engine/handler_registry.h"
#include "engine/math.h"

namespace ir::engine {

class Image;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::RGBA8(245, 245, 245);
  Color pressedColor = Color::RGBA8(200, 200, 200);
  Color selectedColor = Color::RGBA8(245, 245, 245);
  Color disabledColor = Color::RGBA8(200, 200, 200, 128);
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Button : public Behaviour {
public:
  Button() : Behaviour(ComponentKind::Button) {}

  bool interactable = true;
  EventListeners onClick;
  ColorBlock colors;
  // The image tinted by the state colours; defaults to the Image on this object.
  Image* targetGraphic = nullptr;
  // Takes part in focus navigation (Automatic) or not (None).
  enum class Navigation { Automatic, None } navigation = Navigation::Automatic;
  // Explicit neighbours (by direction: left, up, right, down, as
  // MoveDirection): taken when set, shown and interactable, else the
  // automatic choice.
  std::array<GameObject*, 4> selectOn{};

  // interactable, active-and-enabled, and allowed by every CanvasGroup above.
  bool IsInteractable() const;
  // Runs the listeners when interactable; returns whether it did.
  bool Click();

  SelectionState currentSelectionState() const;
  Color CurrentTint() const;

  // Pointer state, kept by the EventSystem.
  bool hovered = false;
  bool pressed = false;

protected:
  void Awake() override;
  void OnDisable() override;
};

}  // namespace ir::engine
