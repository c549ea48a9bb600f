#pragma once
// Where an object is: local position, rotation about the screen axis (degrees,
// counter-clockwise, y up) and scale relative to the parent; negative x scale
// mirrors. Every GameObject has exactly one Transform (GameObject::transform).
//
// World matrix = parent's world matrix * T(position) * R(rotation) * S(scale).
// World rotation is the sum of the local rotations along the parent chain
// (scale, and so mirroring, is not part of it), which is what
// TransformDirection, up(), right() and Translate(Space::Self) use: "move along
// the object's own axes" means its rotated axes, at unit length.
// TransformPoint and TransformVector use the full matrix (scale and mirror).
// UI objects under a Canvas use the same transform in canvas units.
//
// The local matrix and the world matrix are cached. A setter that changes a
// value (bit for bit) drops the local matrix and the world matrices of the
// object and its descendants; reparenting drops the world matrices of the
// moved subtree. A cached world matrix is the product computed exactly as
// an uncached one (the chain multiplied from the object up to the root), so
// caching never changes a result.
#include <bit>
#include <cstdint>
#include <string_view>

#include "engine/math.h"

namespace ir::engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Relative path below this transform, "A/B/C"; nullptr when missing.
  Transform* Find(std::string_view path) const;

  // --- Local --------------------------------------------------------------
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    if (!Same(p.x, localPosition_.x) || !Same(p.y, localPosition_.y)) LocalChanged();
    localPosition_ = p;  // z orders drawing only: no matrix depends on it
  }
  void SetLocalPosition(Vector2 p) { SetLocalPosition(Vector3{p.x, p.y, localPosition_.z}); }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    if (!Same(degrees, localRotation_)) LocalChanged();
    localRotation_ = degrees;
  }
  Vector2 localScale() const { return localScale_; }
  void SetLocalScale(Vector2 s) {
    if (!Same(s.x, localScale_.x) || !Same(s.y, localScale_.y)) LocalChanged();
    localScale_ = s;
  }
  Matrix2D localMatrix() const {
    if (!localValid_) {
      local_ = Matrix2D::TRS(localPosition_.xy(), localRotation_, localScale_);
      localValid_ = true;
    }
    return local_;
  }

  // --- World --------------------------------------------------------------
  Matrix2D localToWorldMatrix() const { return worldValid_ ? world_ : ComputeWorld(); }
  // Names the cached world matrix: 0 while none is cached, and a new number
  // each time one is computed. While it reads the same (non-zero) number,
  // nothing along the chain has changed, so whatever was derived from the
  // world matrix, the lossy scale or the world rotation still holds.
  uint64_t worldStamp() const { return worldValid_ ? worldStamp_ : 0; }
  Matrix2D worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 position() const;
  void SetPosition(Vector3 world);
  void SetPosition(Vector2 world) { SetPosition(Vector3{world.x, world.y, localPosition_.z}); }
  float rotation() const;
  void SetRotation(float worldDegrees);
  // Product of the scales along the chain (sign included).
  Vector2 lossyScale() const;

  Vector2 TransformPoint(Vector2 local) const { return localToWorldMatrix().MultiplyPoint(local); }
  Vector2 InverseTransformPoint(Vector2 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
  // Rotation only (unit length kept).
  Vector2 TransformDirection(Vector2 local) const { return ir::engine::Rotate(local, rotation()); }
  Vector2 InverseTransformDirection(Vector2 world) const { return ir::engine::Rotate(world, -rotation()); }
  // Full linear part (scale and mirror included), no translation.
  Vector2 TransformVector(Vector2 local) const { return localToWorldMatrix().MultiplyVector(local); }

  Vector2 right() const { return TransformDirection({1, 0}); }
  Vector2 up() const { return TransformDirection({0, 1}); }

  // Moves by `delta`: in the object's own rotated axes (Self) or in world axes.
  void Translate(Vector2 delta, Space space = Space::Self);
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  // Called by GameObject::SetParent once the object hangs under its new parent.
  void ParentChanged() {
    if (watched_) DropWorld();
  }

private:
  // Bit for bit: -0 and 0 give different matrices' signs, NaN never equals.
  static bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
  void LocalChanged() {
    localValid_ = false;
    if (watched_) DropWorld();
  }
  // Drops the cached world matrices of this subtree.
  void DropWorld();
  // Multiplies the chain out and caches the product.
  Matrix2D ComputeWorld() const;

  GameObject* owner_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector2 localScale_{1, 1};
  mutable Matrix2D local_{};
  mutable Matrix2D world_{};
  mutable uint64_t worldStamp_ = 0;
  mutable bool localValid_ = false;
  mutable bool worldValid_ = false;
  // Some object of this subtree (this one included) may hold a cached world
  // matrix. A watched object's parent is watched too, so a change stops
  // walking down where nothing below is cached.
  mutable bool watched_ = false;
};

}  // namespace ir::engine
