#pragma once
// An object of a scene: a name, a tag, an own active flag, a place in the
// hierarchy, a Transform and a list of components. Objects are created and
// owned by their Scene (Scene::CreateGameObject) and destroyed at the end of
// a frame (Scene::Destroy). Pointers to an object stay valid until then.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component_kind.h"
#include "engine/transform.h"

namespace ir::engine {

class Behaviour;
class Scene;

class GameObject {
public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and the flag combined with every parent's.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Fires OnEnable/OnDisable on the components of this object and its
  // children whose active-and-enabled state changes, at once.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // nullptr makes it a root. The local values are kept unless
  // worldPositionStays, which keeps the world position and rotation.
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  // Moves it to the end of its parent's children (drawn over its siblings).
  void SetAsLastSibling();
  // Relative path below this object, "A/B/C"; nullptr when missing.
  GameObject* Find(std::string_view path) const;
  // Full path from the root, "Root/A/B".
  std::string Path() const;

  // Constructs T in place. Its Awake/OnEnable run at once when the object is
  // active (or after the scene builder returns, during a build).
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // First component of type T (or derived), nullptr when none.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // The nearest T on this object or a parent.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  // Calls the named method on every component that registered it (enabled
  // or not, as animation events do); false when none had it.
  bool SendMessage(std::string_view method);

  bool destroyed() const { return destroyRequested_; }

private:
  friend class Scene;
  friend class Behaviour;

  void Attach(std::unique_ptr<Behaviour> component);
  void RefreshHierarchy(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace ir::engine
