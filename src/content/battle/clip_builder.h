/*
 * Collects animation data through chained calls and hands it out as shared immutable objects.
 * Clips come first: a finished clip is passed to a controller state, and transitions then link
 * states by name. Names, times and paths are stored as given, with no check here, so a misspelled
 * state name still builds.
 */
#pragma once
// Builds animation clips and controllers in code: keyed tracks by object path
// and property, events at times, states with their clips and transitions.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation_clip.h"

namespace ir::content {

class ClipBuilder {
public:
  ClipBuilder(std::string name, float length, bool loop = false) {
    clip_.name = std::move(name);
    clip_.length = length;
    clip_.loop = loop;
  }
  // Each call appends a new track, even when the path and property repeat an earlier one; keys
  // keep the order given and are not sorted by time. Only a key's first two fields are set here,
  // the rest keep their defaults.
  ClipBuilder& Key(std::string path, engine::AnimatedProperty property,
                   std::initializer_list<std::pair<float, float>> keys) {
    engine::AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    for (auto [time, value] : keys) t.keys.push_back({time, value});
    clip_.tracks.push_back(std::move(t));
    return *this;
  }
  // Takes whole keyframes, for keys that need more than a time and a value.
  ClipBuilder& Key(std::string path, engine::AnimatedProperty property, std::vector<engine::Keyframe> keys) {
    engine::AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    t.keys = std::move(keys);
    clip_.tracks.push_back(std::move(t));
    return *this;
  }
  // A value held for the whole clip.
  ClipBuilder& Hold(std::string path, engine::AnimatedProperty property, float value) {
    return Key(std::move(path), property, {{0.0f, value}});
  }
  // Events stay in call order, and the time is not checked against the clip's length.
  ClipBuilder& Event(float time, std::string function) {
    clip_.events.push_back({time, std::move(function)});
    return *this;
  }
  // Copies the clip, so the builder can be extended and built again without changing clips already
  // handed out.
  std::shared_ptr<const engine::AnimationClip> Build() const {
    return std::make_shared<const engine::AnimationClip>(clip_);
  }

private:
  engine::AnimationClip clip_;
};

class ControllerBuilder {
public:
  explicit ControllerBuilder(std::string name) { c_.name = std::move(name); }
  ControllerBuilder& State(std::string name, std::shared_ptr<const engine::AnimationClip> clip, float speed = 1,
                           std::string speedParameter = "") {
    c_.states.push_back({std::move(name), std::move(clip), speed, std::move(speedParameter)});
    return *this;
  }
  // From any state on a trigger.
  ControllerBuilder& Any(std::string trigger, std::string to, bool toSelf = false) {
    // The source state is left at its default, which is what sets this apart from On.
    engine::AnimatorTransition t;
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    t.canTransitionToSelf = toSelf;
    c_.transitions.push_back(std::move(t));
    return *this;
  }
  ControllerBuilder& On(std::string from, std::string trigger, std::string to) {
    engine::AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    c_.transitions.push_back(std::move(t));
    return *this;
  }
  // When the clip of `from` has played to its end.
  ControllerBuilder& Exit(std::string from, std::string to, float exitTime = 1) {
    engine::AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    // No trigger is set, so the transition depends on the exit time alone.
    t.hasExitTime = true;
    t.exitTime = exitTime;
    c_.transitions.push_back(std::move(t));
    return *this;
  }
  ControllerBuilder& Float(std::string name, float value) {
    c_.parameters.push_back({engine::AnimatorParameter::Type::Float, std::move(name), value});
    return *this;
  }
  // A later call replaces the earlier choice, whereas the other methods append.
  ControllerBuilder& Default(std::string state) {
    c_.defaultState = std::move(state);
    return *this;
  }
  // Copies the controller's lists, but the states in every copy share the same clip objects.
  std::shared_ptr<const engine::AnimatorController> Build() const {
    return std::make_shared<const engine::AnimatorController>(c_);
  }

private:
  engine::AnimatorController c_;
};

}  // namespace ir::content
