#pragma once
// A UI picture filling its RectTransform's rect: a flat colour, or vector art
// whose points are given in the rect's unit square (0..1, y up), tinted by
// `color`. A Filled image shows only the fillAmount part of itself.
#include <memory>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/sprite_renderer.h"

namespace ir::engine {

enum class ImageType { Simple, Filled };
// Horizontal fills from the left (fillOrigin 0) or right (1); Vertical from
// the bottom (0) or top (1); Radial360 sweeps from the top (fillOrigin 0),
// clockwise unless fillClockwise is false.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Behaviour {
public:
  Image() : Behaviour(ComponentKind::Image) {}
  explicit Image(Color c) : Behaviour(ComponentKind::Image), color(c) {}

  Color color = Color::white();
  std::shared_ptr<const VectorArt> art;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Clamped to 0..1 by SetFillAmount.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
  // Takes part in pointer hit-testing (and so blocks what lies below).
  bool raycastTarget = true;

private:
  float fillAmount_ = 1;
};

}  // namespace ir::engine
