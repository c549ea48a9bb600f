#pragma once
// Engine component classes that the UI and the frame driver look up by type
// every frame carry a mark naming their class: the class's constructor sets
// it and classes derived from them keep it. A look-up by one of these types
// (GameObject::GetComponent, Scene::FindObjectsOfType, Scene::eventSystem)
// then tests a bit and walks the scene's list of that kind, where a
// dynamic_cast would compare type names up the class tree for every
// component it passes. Any other type is looked up with dynamic_cast.
#include <cstddef>
#include <cstdint>

namespace ir::engine {

class Button;
class Camera;
class Canvas;
class CanvasGroup;
class EventSystem;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class TriggerArea;

enum class ComponentKind : uint8_t {
  Button,
  Camera,
  Canvas,
  CanvasGroup,
  EventSystem,
  Image,
  RectTransform,
  SpriteRenderer,
  Text,
  TriggerArea,
};
inline constexpr size_t kComponentKindCount = 10;

constexpr uint16_t ComponentKindBit(ComponentKind kind) {
  return static_cast<uint16_t>(1u << static_cast<unsigned>(kind));
}

// The kind of exactly T; a class derived from one of these has no entry of
// its own (it is looked up with dynamic_cast, and found by its base's kind).
template <class T>
struct ComponentKindOf {};
template <>
struct ComponentKindOf<Button> {
  static constexpr ComponentKind value = ComponentKind::Button;
};
template <>
struct ComponentKindOf<Camera> {
  static constexpr ComponentKind value = ComponentKind::Camera;
};
template <>
struct ComponentKindOf<Canvas> {
  static constexpr ComponentKind value = ComponentKind::Canvas;
};
template <>
struct ComponentKindOf<CanvasGroup> {
  static constexpr ComponentKind value = ComponentKind::CanvasGroup;
};
template <>
struct ComponentKindOf<EventSystem> {
  static constexpr ComponentKind value = ComponentKind::EventSystem;
};
template <>
struct ComponentKindOf<Image> {
  static constexpr ComponentKind value = ComponentKind::Image;
};
template <>
struct ComponentKindOf<RectTransform> {
  static constexpr ComponentKind value = ComponentKind::RectTransform;
};
template <>
struct ComponentKindOf<SpriteRenderer> {
  static constexpr ComponentKind value = ComponentKind::SpriteRenderer;
};
template <>
struct ComponentKindOf<Text> {
  static constexpr ComponentKind value = ComponentKind::Text;
};
template <>
struct ComponentKindOf<TriggerArea> {
  static constexpr ComponentKind value = ComponentKind::TriggerArea;
};

template <class T>
concept MarkedComponent = requires {
  ComponentKindOf<T>::value;
};

// The component as a T (or a class derived from T); nullptr when it is not
// one. B is the component's static type (Behaviour), a parameter so that the
// body is checked where Behaviour is complete.
template <class T, class B>
T* ComponentCast(B* component) {
  if constexpr (MarkedComponent<T>)
    return component->hasKind(ComponentKindOf<T>::value) ? static_cast<T*>(component) : nullptr;
  else
    return dynamic_cast<T*>(component);
}

}  // namespace ir::engine
