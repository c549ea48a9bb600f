/*
 * Moves and fades the registered pieces, working out each pose afresh from the state captured at
 * registration and the elapsed time, so no error builds up from frame to frame. The public calls
 * fill in a piece through Add, OnEnable restarts the age, and Update advances it and calls Pose
 * when a new step begins. Pose alone writes to the transforms and colours. The pieces keep raw
 * pointers and are not removed, so their targets have to stay alive for as long as this component
 * runs.
 */
#include "content/ambient/ambient_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"

namespace ir::content {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The piece's place in its cycle, in turns.
double Turns(double t, float period, float phase) {
  return t / static_cast<double>(period) + static_cast<double>(phase);
}

float Wave01(double t, float period, float phase) {
  // 0 at t = 0 (with phase 0), 1 half a period later.
  return static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * Turns(t, period, phase)));
}

}  // namespace

// Captures the pose that later motion is measured from, so a transform must be in its built place
// before it is registered. The returned reference holds only until the next Add, which may
// reallocate pieces_.
AmbientMotion::Piece& AmbientMotion::Add(Kind kind, engine::Transform* t) {
  Piece p;
  p.kind = kind;
  p.t = t;
  if (t) {
    p.home = t->localPosition();
    p.homeScale = t->localScale();
    p.homeRotation = t->localRotation();
  }
  pieces_.push_back(p);
  return pieces_.back();
}

void AmbientMotion::Drift(engine::Transform& t, float speed, float minX, float maxX, float bob, float bobPeriod) {
  Piece& p = Add(Kind::Drift, &t);
  p.a = speed;
  p.b = minX;
  // A range of at least 1 keeps the fmod in Pose from dividing by zero when maxX is not above
  // minX.
  p.c = std::max(maxX, minX + 1);
  p.d = bob;
  p.period = bobPeriod > 0 ? bobPeriod : 1;
  // Neighbours bob out of step.
  p.phase = std::fmod(std::abs(p.home.x) * 0.013f, 1.0f);
}

void AmbientMotion::Wave(engine::Transform& t, float amount, float period, float phase) {
  Piece& p = Add(Kind::Wave, &t);
  p.a = std::clamp(amount, 0.0f, 1.0f);
  p.period = period > 0 ? period : 1;
  p.phase = phase;
}

void AmbientMotion::Flap(engine::Transform& t, float amount, float period, float phase) {
  Piece& p = Add(Kind::Flap, &t);
  p.a = std::clamp(amount, 0.0f, 1.0f);
  p.period = period > 0 ? period : 1;
  p.phase = phase;
}

void AmbientMotion::Puff(engine::Transform& t, engine::Image* image, engine::SpriteRenderer* sprite, float rise,
                         float driftX, float grow, float period, float phase) {
  Piece& p = Add(Kind::Puff, &t);
  p.image = image;
  p.sprite = sprite;
  // With both targets given, the image's alpha is the one kept, and Pose writes the same value to
  // both.
  p.homeAlpha = image ? image->color.a : (sprite ? sprite->color.a : 1.0f);
  p.a = rise;
  p.b = driftX;
  p.c = grow;
  p.period = period > 0 ? period : 1;
  p.phase = phase;
}

void AmbientMotion::Pulse(engine::Image& image, float low, float period) {
  Piece& p = Add(Kind::Pulse, nullptr);
  p.image = &image;
  p.homeAlpha = image.color.a;
  // Capped at the built alpha, so the pulse can only dim the image.
  p.a = std::clamp(low, 0.0f, p.homeAlpha);
  p.period = period > 0 ? period : 1;
}

void AmbientMotion::OnEnable() {
  // Shown again: from the built pose (a pulse starts at full alpha).
  age_ = 0;
  // No real step is -1 while the clock is at or above zero, so the first running Update poses at
  // once.
  step_ = -1;
  atRest_ = engine().reducedMotion();
  Pose(0);
}

void AmbientMotion::Update() {
  if (engine().reducedMotion()) {
    // Rest is written once and not on every frame. Resetting the age makes the motion begin anew
    // when the setting is turned off.
    if (!atRest_) {
      age_ = 0;
      Pose(0);
      atRest_ = true;
    }
    return;
  }
  atRest_ = false;
  const engine::Time& time = engine().time();
  const float dt = unscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
  if (dt <= 0) return;  // the clock stands: so do the pieces
  // The age grows on skipped frames too, so the next step lands where the piece should be by then.
  age_ += static_cast<double>(dt);
  if (stepSeconds > 0) {
    // With steps of 0.2 s, clock times from 3.4 up to 3.6 all give step 17, and the pose changes
    // once in that span.
    const auto step = static_cast<long long>(std::floor(time.unscaledTime() / static_cast<double>(stepSeconds)));
    if (step == step_) return;
    step_ = step;
  }
  Pose(age_);
}

void AmbientMotion::Pose(double t) {
  if (engine().reducedMotion()) {
    // Every piece as built; no smoke.
    for (Piece& p : pieces_) {
      if (p.t) {
        p.t->SetLocalPosition(p.home);
        p.t->SetLocalScale(p.homeScale);
        p.t->SetLocalRotation(p.homeRotation);
      }
      // Only puffs and pulses own their alpha; the other kinds leave colours alone.
      const float alpha = p.kind == Kind::Puff ? 0.0f : p.homeAlpha;
      if (p.image && (p.kind == Kind::Puff || p.kind == Kind::Pulse)) p.image->color.a = alpha;
      if (p.sprite && p.kind == Kind::Puff) p.sprite->color.a = alpha;
    }
    return;
  }
  for (Piece& p : pieces_) {
    switch (p.kind) {
      case Kind::Drift: {
        const double range = static_cast<double>(p.c - p.b);
        // Distance travelled from minX, wrapped into the range. From -8.2 at 0.09 a second between
        // -12.5 and 12.5, it starts at 4.3 of 25 and comes round after 20.7 / 0.09 = 230 seconds.
        double x = std::fmod(static_cast<double>(p.home.x - p.b) + static_cast<double>(p.a) * t, range);
        // fmod keeps the sign of its first operand, so a leftward drift or a start left of minX
        // needs lifting back into the range.
        if (x < 0) x += range;
        const float y = p.home.y + p.d * static_cast<float>(std::sin(kTwoPi * Turns(t, p.period, p.phase)));
        p.t->SetLocalPosition(engine::Vector3{p.b + static_cast<float>(x), y, p.home.z});
        break;
      }
      case Kind::Wave: {
        const float w = Wave01(t, p.period, p.phase);
        // With a = 0.5 and w = 1 the x scale halves while the y scale grows to 1.075 times its
        // built size.
        p.t->SetLocalScale({p.homeScale.x * (1 - p.a * w), p.homeScale.y * (1 + 0.15f * p.a * w)});
        // The extra 1.0 radian keeps the turn out of step with the shrinking, so the flag is
        // already turned a little at t = 0.
        p.t->SetLocalRotation(p.homeRotation +
                              8 * p.a * static_cast<float>(std::sin(kTwoPi * Turns(t, p.period, p.phase) + 1.0)));
        break;
      }
      case Kind::Flap:
        p.t->SetLocalScale({p.homeScale.x, p.homeScale.y * (1 - p.a * Wave01(t, p.period, p.phase))});
        break;
      case Kind::Puff: {
        // A negative phase can leave a negative remainder, which the next line moves into the 0 to
        // 1 cycle.
        double u = std::fmod(Turns(t, p.period, p.phase), 1.0);
        if (u < 0) u += 1;
        const float f = static_cast<float>(u);
        p.t->SetLocalPosition(engine::Vector3{p.home.x + p.b * f, p.home.y + p.a * f, p.home.z});
        const float s = 0.4f + (p.c - 0.4f) * f;
        p.t->SetLocalScale({p.homeScale.x * s, p.homeScale.y * s});
        // In quickly, out slowly.
        const float alpha = p.homeAlpha * std::min(1.0f, 5 * f) * (1 - f);
        // Alpha is 0 at both ends of the cycle, which hides the jump back to the start. It peaks
        // at 0.8 of homeAlpha when f = 0.2.
        if (p.image) p.image->color.a = alpha;
        if (p.sprite) p.sprite->color.a = alpha;
        break;
      }
      case Kind::Pulse: p.image->color.a = p.homeAlpha - (p.homeAlpha - p.a) * Wave01(t, p.period, 0); break;
    }
  }
}

}  // namespace ir::content
