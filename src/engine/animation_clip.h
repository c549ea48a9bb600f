#pragma once
// Animation data, built by content/ and shared by animators: clips of keyed
// tracks and events, and controllers (states + transitions + parameters).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace ir::engine {

// What a track drives on its target object.
enum class AnimatedProperty {
  PositionX,
  PositionY,  // local position
  Rotation,   // local rotation, degrees
  ScaleX,
  ScaleY,  // local scale
  Alpha,   // alpha of the target's SpriteRenderer, Image, Text or CanvasGroup
  ColorR,
  ColorG,
  ColorB,         // the target SpriteRenderer's colour channels
  Active,         // the target object's active flag (value > 0.5)
  TriggerEnabled  // the target's TriggerArea enabled (value > 0.5)
};

struct Keyframe {
  float time = 0;
  float value = 0;
};

// Keys in time order. Values between keys are interpolated linearly (Active
// and TriggerEnabled step: they hold a key's value until the next key);
// before the first key the first value holds, after the last the last.
struct AnimationTrack {
  std::string path;  // target relative to the animator's object, "" = itself, "A/B" = descendant
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::vector<Keyframe> keys;

  float Sample(float time) const;
  // The same value, starting the search at `hint` (the upper key of the
  // last segment, updated here). Only for keys in time order without NaN
  // (KeysOrdered): there the segment that holds `time` is the one the
  // search finds.
  float Sample(float time, size_t& hint) const;
  bool KeysOrdered() const;
};

// At `time` the animator calls the named method on every component of its
// own object that registered it (GameObject::SendMessage).
struct AnimationEvent {
  float time = 0;
  std::string function;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // any order
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that only waits
  float speed = 1;
  // When set, the state's speed is multiplied by this float parameter.
  std::string speedParameter;
};

// A float condition on a transition.
struct AnimatorCondition {
  enum class Mode { Greater, Less } mode = Mode::Greater;
  std::string parameter;
  float threshold = 0;
};

// Instant transitions (no cross-fade). `from` empty = from any state (a
// trigger transition from any state does not fire while already in `to`
// unless canTransitionToSelf). A transition needs its trigger (when named),
// every condition, and - with hasExitTime - the state's normalized time to
// reach exitTime (1 = the clip's end) while playing forwards.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string trigger;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;
};

struct AnimatorParameter {
  enum class Type { Float, Trigger } type = Type::Float;
  std::string name;
  float defaultFloat = 0;
};

// Builders that keep content code short (and free of partial aggregate
// initialisation): State("Throw", clip), OnTrigger("Idle", "Throw", "RightEnemy"),
// FromAnyState("Dead", "Die"), OnClipEnd("Throw", "Idle").
inline AnimatorState State(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1,
                           std::string speedParameter = {}) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.speed = speed;
  s.speedParameter = std::move(speedParameter);
  return s;
}
inline AnimatorTransition OnTrigger(std::string from, std::string to, std::string trigger) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  return t;
}
inline AnimatorTransition FromAnyState(std::string to, std::string trigger) {
  return OnTrigger({}, std::move(to), std::move(trigger));
}
inline AnimatorTransition OnClipEnd(std::string from, std::string to, float exitTime = 1) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.hasExitTime = true;
  t.exitTime = exitTime;
  return t;
}

struct AnimatorController {
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // checked in this order; any-state ones first
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // empty = the first state
};

}  // namespace ir::engine
