/*
 * Keeps a scene's objects in a tree and carries their active state, transform and components
 * through changes to it. An object is listed either among its parent's children or among the
 * scene's roots. Whether it is active in the hierarchy is cached, so SetActive and SetParent both
 * end in RefreshHierarchy, which passes a change down to components and children.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/log.h"

namespace ir::engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
  name_ = std::move(name);
  scene_->NoteNames();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent. Under an inactive parent only the object's own flag
  // changes, and no component is told.
  RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // The children depend on this object only through this value, so an unchanged value ends the
  // walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: hooks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActive();
  // Passes the member, not the local, because a component's hook may have switched the object
  // again.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshHierarchy(activeInHierarchy_);
}

void GameObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  list.push_back(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so making an object its own parent is refused too.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      scene_->engine().log().Error("SetParent: \"" + name_ + "\" cannot become a child of its own descendant");
      return;
    }
  }
  if (parent && parent->scene_ != scene_) {
    scene_->engine().log().Error("SetParent: \"" + name_ + "\" and its new parent are in different scenes");
    return;
  }
  // World values are read before the links change, since they depend on the old parent.
  Vector3 worldPos = transform_.position();
  float worldRot = transform_.rotation();
  Vector2 worldScale = transform_.lossyScale();

  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  transform_.ParentChanged();

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    // A world scale of 2 under a parent scaled by 4 becomes a local 0.5. An axis where the
    // parent's scale is 0 takes the world value, avoiding a division by zero.
    Vector2 ps = parent_ ? parent_->transform_.lossyScale() : Vector2{1, 1};
    transform_.SetLocalScale(
        {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y});
  }
  // Comes last, so hooks run with the new parent and transform in place.
  RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // The first child with the name is taken and there is no going back: if two are called A and
    // only the second holds B, "A/B" finds nothing.
    for (const GameObject* c : current->children_) {
      if (c->name_ == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path gives nullptr, not this object.
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p.insert(0, o->name_ + "/");
  return p;
}

void GameObject::Attach(std::unique_ptr<Behaviour> component) {
  Behaviour* c = component.get();
  // Set before Register and RefreshActive, so both meet a component that knows its object.
  c->gameObject_ = this;
  // Most objects hold one to four components: one allocation, not three.
  if (components_.capacity() == 0) components_.reserve(4);
  components_.push_back(std::move(component));
  scene_->Register(c);
  c->RefreshActive();
}

bool GameObject::SendMessage(std::string_view method) {
  bool any = false;
  // Does not stop at the first component that answers; an index loop also copes with components
  // added by a call.
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->CallMethod(method)) any = true;
  return any;
}

}  // namespace ir::engine
