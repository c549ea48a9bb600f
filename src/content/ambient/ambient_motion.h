#pragma once
// Small life for still scenes: clouds that drift and come round again, flags
// that wave, birds that glide and beat their wings, puffs of smoke that rise
// and fade, a focus frame that pulses. Each piece follows a fixed table of
// speeds, periods and phases (no draw from the game's random source, so a
// seeded run repeats frame for frame) on the clock the owner chooses: game
// time for the battle (a paused battle stands still), unscaled time for
// menus that stay up while the clock is stopped. With the engine's reduced
// motion setting every piece rests at its built pose.
//
// Each pose change costs the window a redraw of the pieces' rectangles (and,
// on a still menu, waking the rasteriser for that frame), so the pieces move
// in steps of `stepSeconds` (a tenth of a second by default), taken on the
// same frames by every AmbientMotion in the scene (the steps count the
// engine's unscaled clock), and scenes keep the pieces few and small
// (bench/README.md, "Frontend").
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace ir::engine {
class Image;
class SpriteRenderer;
class Transform;
}  // namespace ir::engine

namespace ir::content {

class AmbientMotion : public engine::Behaviour {
public:
  // Menus: unscaled time (they live on while the clock is stopped).
  bool unscaledTime = false;
  // The pose changes once a step; 0: every frame.
  float stepSeconds = 0.1f;

  // Along x at `speed` local units a second, wrapping from maxX back to minX;
  // bobs up and down by `bob` over `bobPeriod` seconds.
  void Drift(engine::Transform& t, float speed, float minX, float maxX, float bob = 0, float bobPeriod = 6);
  // A flag: its x scale shrinks by up to `amount` (0..1) and back, with a
  // little shear-like turn, `period` seconds a beat.
  void Wave(engine::Transform& t, float amount, float period, float phase = 0);
  // Wings: the y scale beats between 1 and 1 - amount.
  void Flap(engine::Transform& t, float amount, float period, float phase = 0);
  // A puff: over each `period` it rises by `rise` (and drifts by `driftX`),
  // grows from 0.4 to `grow` times its size and fades out. Image or sprite.
  void Puff(engine::Transform& t, engine::Image* image, engine::SpriteRenderer* sprite, float rise, float driftX,
            float grow, float period, float phase);
  // The alpha of an image swings between `low` and its built alpha; starts
  // at the built alpha whenever the object is shown again.
  void Pulse(engine::Image& image, float low, float period);

protected:
  void OnEnable() override;
  void Update() override;

private:
  enum class Kind { Drift, Wave, Flap, Puff, Pulse };
  struct Piece {
    Kind kind;
    engine::Transform* t = nullptr;
    engine::Image* image = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::Vector3 home{};
    engine::Vector2 homeScale{1, 1};
    float homeRotation = 0;
    float homeAlpha = 1;
    float a = 0, b = 0, c = 0, d = 0;  // kind-specific amounts
    float period = 1, phase = 0;
  };
  Piece& Add(Kind kind, engine::Transform* t);
  void Pose(double t);

  std::vector<Piece> pieces_;
  double age_ = 0;
  long long step_ = -1;
  bool atRest_ = false;
};

}  // namespace ir::content
