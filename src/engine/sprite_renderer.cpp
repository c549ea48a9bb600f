/*
 * Converts points between world and canvas space from the camera's position and view height; its
 * rotation plays no part. At orthographicSize 5.625 a 720-unit canvas gives 64 canvas units per
 * world unit.
 */
#include "engine/sprite_renderer.h"

#include "engine/canvas.h"
#include "engine/game_object.h"

namespace ir::engine {

Vector2 Camera::WorldToCanvas(Vector2 world) const {
  float unitsToCanvas = Canvas::kHeight / (2 * orthographicSize);
  Vector2 rel = world - transform().position().xy();
  return rel * unitsToCanvas;
}

Vector2 Camera::CanvasToWorld(Vector2 canvas) const {
  float canvasToUnits = (2 * orthographicSize) / Canvas::kHeight;
  return transform().position().xy() + canvas * canvasToUnits;
}

}  // namespace ir::engine
