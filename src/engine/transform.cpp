/*
 * Walks the parent chain to derive world values and caches the world matrix. ComputeWorld marks
 * the object and its ancestors as watched, and DropWorld follows those marks down to clear stale
 * matrices. World setters convert to local values and go through the local setters, which do the
 * invalidation.
 */
#include "engine/transform.h"

#include "engine/game_object.h"

namespace ir::engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& c = owner_->children();
  if (index < 0 || static_cast<size_t>(index) >= c.size()) return nullptr;
  return &c[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* o = owner_->Find(path);
  return o ? &o->transform() : nullptr;
}

Matrix2D Transform::ComputeWorld() const {
  Matrix2D m = localMatrix();
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
  world_ = m;
  worldValid_ = true;
  ++worldStamp_;
  // Stops at the first watched ancestor, because everything above it is watched already.
  for (const Transform* t = this; t && !t->watched_; t = t->parent()) t->watched_ = true;
  return m;
}

// Ancestors keep their mark, which costs at most a needless walk later. Clearing a mark without
// visiting the watched children would leave stale matrices below.
void Transform::DropWorld() {
  watched_ = false;
  worldValid_ = false;
  for (GameObject* c : owner_->children()) {
    Transform& t = c->transform();
    if (t.watched_) t.DropWorld();
  }
}

// z is a plain sum along the chain, untouched by scale or rotation.
Vector3 Transform::position() const {
  Vector2 xy = localPosition_.xy();
  float z = localPosition_.z;
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) {
    xy = p->transform().localMatrix().MultiplyPoint(xy);
    z += p->transform().localPosition_.z;
  }
  return {xy.x, xy.y, z};
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  Vector2 local = p->worldToLocalMatrix().MultiplyPoint(world.xy());
  SetLocalPosition(Vector3{local.x, local.y, world.z - p->position().z});
}

float Transform::rotation() const {
  float r = localRotation_;
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) r += p->transform().localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* p = parent();
  // Under a parent turned by 30 degrees, a world rotation of 90 is stored as 60.
  SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vector2 Transform::lossyScale() const {
  Vector2 s = localScale_;
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) {
    s.x *= p->transform().localScale_.x;
    s.y *= p->transform().localScale_.y;
  }
  return s;
}

void Transform::Translate(Vector2 delta, Space space) {
  // The step is applied in world space, so parent scale doesn't stretch it: under a parent of
  // scale 2, a delta of 1 changes the local position by 0.5.
  Vector2 worldDelta = space == Space::Self ? TransformDirection(delta) : delta;
  Vector3 p = position();
  SetPosition(Vector3{p.x + worldDelta.x, p.y + worldDelta.y, p.z});
}

}  // namespace ir::engine
