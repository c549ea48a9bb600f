/*
 * Runs a state machine of clips and writes their sampled values to the animator's object and its
 * descendants. Rebind copies the controller's parameters, turns names into indices through Resolve
 * and enters the default state. Each Advance then tries transitions without an exit time, moves
 * the state's time, fires the events passed, tries exit-time transitions and lets Apply write the
 * tracks. Targets are looked up by the first Apply after a Rebind. Event receivers may call back
 * into the animator, so serial_, which EnterState raises, shows whether the state was entered anew
 * in the meantime.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/trigger_area.h"
#include "platform/log.h"

namespace ir::engine {

namespace {
// Floor for a clip's length wherever it divides or wraps a time: a clip of length 0 at time 0
// reads as normalized time 0, not NaN.
constexpr float kMinLength = 1e-4f;
constexpr std::string_view kLayerPrefix = "Base Layer.";

// Flags hold the lower key's value. Interpolated, a flag going from 0 at 1 s to 1 at 2 s would
// pass the 0.5 threshold at 1.5 s, half a second early.
bool IsStepProperty(AnimatedProperty p) {
  return p == AnimatedProperty::Active || p == AnimatedProperty::TriggerEnabled;
}

// std::fmod(t, len) for a positive len, the same bits, without the library
// call in the usual case (a loop's time only grows). fmod's result is exact:
// t - q * len for the whole q that puts it in [0, len). In double, q * len
// (q below 2^20: at most 44 bits) is exact, and so is the difference (a
// multiple of the smaller last place of t and len, below 2^45 of them), so a
// difference in [0, len) is that result. Anything else (negative, huge, NaN
// or infinite) goes to fmod itself.
float LoopTime(float t, float len) {
  // With len 1, a t of 2.75 gives q = 2 and returns 0.75. A t of -0.25 gives q = -1, so fmod
  // answers -0.25 and Apply adds the length.
  if (t >= 0 && t < len) return t;
  const double q = std::floor(static_cast<double>(t) / static_cast<double>(len));
  if (q >= 0 && q < 1048576.0) {
    const double r = static_cast<double>(t) - q * static_cast<double>(len);
    if (r >= 0 && r < static_cast<double>(len)) return static_cast<float>(r);
  }
  return std::fmod(t, len);
}
}  // namespace

float AnimationTrack::Sample(float time) const {
  if (keys.empty()) return 0;
  // For ordered keys the two end checks leave a time strictly between the first and last key, so
  // the search below finds an upper key that has another before it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Of keys at the same time the search passes them all, so the last one counts: with (0, 0), (1,
  // 0), (1, 5), (2, 5) a time of 1 gives 5. Keys (0, 10) and (2, 20) at time 0.5 give 12.5.
  auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  auto lo = hi - 1;
  if (IsStepProperty(property)) return lo->value;
  float span = hi->time - lo->time;
  if (span <= 0) return hi->value;
  return lo->value + (hi->value - lo->value) * ((time - lo->time) / span);
}

namespace {
// The body of AnimationTrack::Sample(time, hint) over a track's keys (n of
// them), inlined into the animator's write loop.
inline float SampleHinted(const Keyframe* keys, size_t n, AnimatedProperty property, float time, size_t& hint) {
  // keys[hi - 1].time <= time < keys[hi].time: what upper_bound finds. In
  // that segment time is below the last key's time (the keys are in order),
  // and at the first key's only when it equals it.
  size_t hi = hint;
  // A hint of 0, as in a new binding, fails this test and leads to the search. So does a hint left
  // behind when a loop wraps or the time leaves the segment, so an old hint costs time but does
  // not change the value.
  if (hi > 0 && hi < n && keys[hi - 1].time <= time && time < keys[hi].time) {
    // Needed when several keys share the first time: with keys at 0, 0 and 1 and a hint of 2, time
    // 0 lies in the last segment, yet the full search returns the first key's value.
    if (time <= keys[0].time) return keys[0].value;
  } else {
    if (n == 0) return 0;
    if (time <= keys[0].time) return keys[0].value;
    if (time >= keys[n - 1].time) return keys[n - 1].value;
    hi = static_cast<size_t>(
        std::upper_bound(keys, keys + n, time, [](float t, const Keyframe& k) { return t < k.time; }) - keys);
    // Only a search moves the hint. Times at or beyond either end return earlier and leave it as
    // it was.
    hint = hi;
  }
  const Keyframe& lo = keys[hi - 1];
  const Keyframe& up = keys[hi];
  if (IsStepProperty(property)) return lo.value;
  float span = up.time - lo.time;
  if (span <= 0) return up.value;
  return lo.value + (up.value - lo.value) * ((time - lo.time) / span);
}
}  // namespace

float AnimationTrack::Sample(float time, size_t& hint) const {
  return SampleHinted(keys.data(), keys.size(), property, time, hint);
}

// Equal neighbouring times count as ordered, and so does an empty track. NaN is tested by itself
// because a single NaN key has no neighbour to fail the comparison. Bind stores the answer so that
// Apply can choose between the hinted and the plain search.
bool AnimationTrack::KeysOrdered() const {
  for (size_t i = 0; i < keys.size(); ++i)
    if (std::isnan(keys[i].time) || (i > 0 && !(keys[i - 1].time <= keys[i].time))) return false;
  return true;
}

// Rebind has to follow the assignment at once: routes_ and bindings_ still point into the previous
// controller, which may have just been released. Parameter values and set triggers are lost with
// it.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  state_ = -1;
  Rebind();
}

void Animator::Awake() {
  // A Play before Awake has already entered a state; rebinding here would replace it with the
  // default one.
  if (state_ < 0) Rebind();
}

void Animator::Rebind() {
  params_.clear();
  bindings_.clear();
  routes_.clear();
  conditionParams_.clear();
  speedParams_.clear();
  candidates_.clear();
  candidateStart_.clear();
  setTriggers_ = 0;
  // Makes the next Apply call Bind, so track paths are resolved against the object tree as it is
  // then.
  bound_ = false;
  state_ = -1;
  stateTime_ = 0;
  if (!controller_) return;
  for (const auto& p : controller_->parameters) params_.push_back({p.name, p.type, p.defaultFloat, false});
  // A name already present is left alone whatever its type. A transition whose trigger names a
  // Float parameter therefore finds no trigger in Resolve and is not taken.
  auto declare = [this](const std::string& name, AnimatorParameter::Type type, float def) {
    if (name.empty()) return;
    for (const auto& p : params_)
      if (p.name == name) return;
    params_.push_back({name, type, def, false});
  };
  // Triggers named by transitions and speed parameters count as declared.
  for (const auto& t : controller_->transitions) declare(t.trigger, AnimatorParameter::Type::Trigger, 0);
  // The default of 1 leaves the state's speed unchanged until SetFloat is called.
  for (const auto& s : controller_->states) declare(s.speedParameter, AnimatorParameter::Type::Float, 1);
  // Resolve stores indices into params_, so the list has to be complete before this call.
  Resolve();
  // An unknown default state falls back to the first one after logging; a controller without
  // states stays at -1, which Advance and the getters treat as no state.
  int def = controller_->defaultState.empty() ? 0 : FindState(controller_->defaultState);
  if (def < 0 || controller_->states.empty()) {
    if (!controller_->states.empty() && attached())
      engine().log().Error("Animator '" + controller_->name + "': no default state '" + controller_->defaultState +
                           "'");
    def = controller_->states.empty() ? -1 : 0;
  }
  if (def >= 0) EnterState(def, 0);
}

// Accepts the name with or without the layer prefix and returns the first match, so of two states
// with the same name the second cannot be reached by name.
int Animator::FindState(std::string_view name) const {
  if (!controller_) return -1;
  if (name.substr(0, kLayerPrefix.size()) == kLayerPrefix) name.remove_prefix(kLayerPrefix.size());
  for (size_t i = 0; i < controller_->states.size(); ++i)
    if (controller_->states[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindParamIndex(std::string_view name, AnimatorParameter::Type type) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name && params_[i].type == type) return static_cast<int>(i);
  return -1;
}

// Ignores the type, unlike FindParamIndex: a condition that names a trigger reads that entry's
// value field, not whether it is set.
int Animator::FindParamIndexConst(std::string_view name) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Looks every name of the controller up once: the routes of the transitions,
// the states' speed parameters and each state's candidates per phase.
void Animator::Resolve() {
  for (const auto& t : controller_->transitions) {
    // The last field is the size of conditionParams_ before this transition adds its own, so
    // condition k is found at firstParam + k. If the first transition has two conditions, the
    // second one's start at 2.
    Route r{&t, FindState(t.to), -1, static_cast<int>(conditionParams_.size())};
    if (!t.trigger.empty()) {
      r.trigger = FindParamIndex(t.trigger, AnimatorParameter::Type::Trigger);
      // Kept apart from -1, which means that no trigger is needed: an unknown trigger would
      // otherwise turn into a transition that fires without one.
      if (r.trigger < 0) r.trigger = -2;
    }
    for (const auto& c : t.conditions) conditionParams_.push_back(FindParamIndexConst(c.parameter));
    routes_.push_back(r);
  }
  for (const auto& s : controller_->states)
    speedParams_.push_back(s.speedParameter.empty() ? -1 : FindParamIndexConst(s.speedParameter));
  const auto& transitions = controller_->transitions;
  for (const auto& s : controller_->states) {
    // The nesting of these loops sets the number of each list, and CandidateList computes the same
    // number, so the two must change together. State 1 in the exit-time phase, triggered routes
    // included, is list 6.
    for (int phase = 0; phase < 2; ++phase) {
      for (int untriggered = 0; untriggered < 2; ++untriggered) {
        candidateStart_.push_back(candidates_.size());
        // Pass 0 collects the transitions from any state and pass 1 those that start in this
        // state, which gives the former priority.
        for (int pass = 0; pass < 2; ++pass) {
          for (size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            bool any = t.from.empty();
            if (any != (pass == 0) || t.hasExitTime != (phase == 1)) continue;
            if (!any && t.from != s.name) continue;
            if (routes_[i].to < 0 || routes_[i].trigger == -2) continue;
            if (untriggered == 1 && routes_[i].trigger >= 0) continue;
            candidates_.push_back(static_cast<int>(i));
          }
        }
      }
    }
  }
  // Closes the last list, so that entry k + 1 exists for every k: two states make 8 lists and 9
  // entries.
  candidateStart_.push_back(candidates_.size());
}

// The pointer goes into params_ and holds until Rebind refills that vector.
Animator::ParamValue* Animator::FindParam(std::string_view name, AnimatorParameter::Type type, bool warn) {
  int i = FindParamIndex(name, type);
  if (i >= 0) return &params_[static_cast<size_t>(i)];
  if (warn && attached()) {
    engine().log().Warning("Animator on '" + gameObject().name() + "': parameter '" + std::string(name) +
                           "' does not exist");
  }
  return nullptr;
}

const Animator::ParamValue* Animator::FindParamConst(std::string_view name) const {
  int i = FindParamIndexConst(name);
  return i >= 0 ? &params_[static_cast<size_t>(i)] : nullptr;
}

void Animator::SetTrigger(std::string_view name) {
  auto* p = FindParam(name, AnimatorParameter::Type::Trigger, true);
  // setTriggers_ counts the parameters that are set, not the calls: setting one twice counts once.
  // The count chooses the candidate lists, so if it fell to 0 with a trigger still set, the
  // transitions waiting for that trigger would be passed over.
  if (p && !p->triggered) {
    p->triggered = true;
    ++setTriggers_;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  auto* p = FindParam(name, AnimatorParameter::Type::Trigger, true);
  if (p && p->triggered) {
    p->triggered = false;
    --setTriggers_;
  }
}

void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = FindParam(name, AnimatorParameter::Type::Float, true)) p->value = value;
}

float Animator::GetFloat(std::string_view name) const {
  const ParamValue* p = FindParamConst(name);
  // An unknown name or a trigger reads as 0, without a warning.
  return p && p->type == AnimatorParameter::Type::Float ? p->value : 0.0f;
}

// Enters the state without looking at transitions and restarts it if it is already current.
// Parameters and set triggers stay as they are.
void Animator::Play(std::string_view stateName, float normalizedTime) {
  int i = FindState(stateName);
  if (i < 0) {
    if (attached())
      engine().log().Error("Animator on '" + gameObject().name() + "': state '" + std::string(stateName) +
                           "' could not be found");
    return;
  }
  const auto& clip = controller_->states[static_cast<size_t>(i)].clip;
  // Turns the fraction into seconds: 0.5 of a 2 s clip starts at 1 s. A state without a clip
  // starts at 0.
  EnterState(i, clip ? normalizedTime * std::max(clip->length, kMinLength) : 0.0f);
}

bool Animator::IsCurrentState(std::string_view name) const {
  if (state_ < 0) return false;
  if (name.substr(0, kLayerPrefix.size()) == kLayerPrefix) name.remove_prefix(kLayerPrefix.size());
  return controller_->states[static_cast<size_t>(state_)].name == name;
}

const std::string& Animator::currentStateName() const {
  return state_ < 0 ? noState_ : controller_->states[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const auto& clip = controller_->states[static_cast<size_t>(state_)].clip;
  if (!clip) return 0;
  return stateTime_ / std::max(clip->length, kMinLength);
}

// firstPass_ makes events placed exactly at the entry time due once. serial_ rises even when the
// same state is entered again, which a comparison of state_ would miss.
void Animator::EnterState(int index, float time) {
  state_ = index;
  stateTime_ = time;
  firstPass_ = true;
  ++serial_;
}

// Needs a current state and a resolved speedParams_. A speed of 2 with a parameter of -0.5 gives
// -1, so the clip runs backwards.
float Animator::StateSpeed() const {
  float v = controller_->states[static_cast<size_t>(state_)].speed;
  int p = speedParams_[static_cast<size_t>(state_)];
  if (p >= 0) v *= params_[static_cast<size_t>(p)].value;
  return v;
}

// Whether a route's conditions hold now (its trigger and exit time aside).
bool Animator::RouteOpen(const Route& r, bool any) const {
  const AnimatorTransition& t = *r.transition;
  if (any && r.to == state_ && !t.canTransitionToSelf) return false;
  if (r.trigger >= 0 && !params_[static_cast<size_t>(r.trigger)].triggered) return false;
  bool ok = true;
  for (size_t k = 0; k < t.conditions.size(); ++k) {
    const AnimatorCondition& c = t.conditions[k];
    int p = conditionParams_[static_cast<size_t>(r.firstParam) + k];
    // A condition on an unknown parameter compares 0, so "Less than 1" holds and "Greater than 0"
    // does not.
    float v = p >= 0 ? params_[static_cast<size_t>(p)].value : 0.0f;
    // Written as negated comparisons so that a NaN value fails both modes.
    if (c.mode == AnimatorCondition::Mode::Greater ? !(v > c.threshold) : !(v < c.threshold)) ok = false;
  }
  return ok;
}

// State 1 in the exit-time phase with no trigger set gives (1 * 2 + 1) * 2 + 1 = 7, the place
// where Resolve put that list.
size_t Animator::CandidateList(bool exitTimePhase) const {
  return (static_cast<size_t>(state_) * 2 + (exitTimePhase ? 1 : 0)) * 2 + (setTriggers_ == 0 ? 1 : 0);
}

bool Animator::HasCandidates(bool exitTimePhase) const {
  const size_t k = CandidateList(exitTimePhase);
  return candidateStart_[k] != candidateStart_[k + 1];
}

bool Animator::TryTransitions(bool exitTimePhase) {
  // Any-state transitions first, then the current state's, each in order
  // (the candidates of the state and phase, see Resolve); while no trigger
  // is set, those that need none.
  const size_t k = CandidateList(exitTimePhase);
  // The first open route wins and the rest are not looked at. The trigger it used is cleared,
  // while other triggers stay set and can open a later transition.
  for (size_t i = candidateStart_[k]; i < candidateStart_[k + 1]; ++i) {
    const Route& r = routes_[static_cast<size_t>(candidates_[i])];
    const AnimatorTransition& t = *r.transition;
    if (!RouteOpen(r, t.from.empty())) continue;
    if (t.hasExitTime) {
      const auto& clip = controller_->states[static_cast<size_t>(state_)].clip;
      // A state without a clip counts as finished, so an exit time of 1 is met at once. For loops
      // the value goes on past 1, so an exit time of 1 stays met after the first pass. The small
      // tolerance absorbs rounding in the division.
      float n = clip ? stateTime_ / std::max(clip->length, kMinLength) : 1.0f;
      if (speed * StateSpeed() <= 0 || n + 1e-5f < t.exitTime) continue;
    }
    if (r.trigger >= 0) {
      params_[static_cast<size_t>(r.trigger)].triggered = false;
      --setTriggers_;
    }
    EnterState(r.to, 0);
    return true;
  }
  return false;
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
  const auto& clip = controller_->states[static_cast<size_t>(state_)].clip;
  if (!clip || clip->events.empty()) return;
  float len = std::max(clip->length, kMinLength);
  scratch_.clear();
  bool forward = to >= from;
  float lo = forward ? from : to, hi = forward ? to : from;
  long k0 = 0, k1 = 0;
  if (clip->loop) {
    k0 = static_cast<long>(std::floor(lo / len));
    k1 = static_cast<long>(std::floor(hi / len));
    if (k1 - k0 > 1000) k0 = k1 - 1000;  // a absurd step: the last passes only
  }
  for (long k = k0; k <= k1; ++k) {
    for (const auto& e : clip->events) {
      float t = static_cast<float>(k) * len + e.time;
      bool inside = forward ? ((t > from || (includeFrom && t == from)) && t <= to)
                            : ((t < from || (includeFrom && t == from)) && t >= to);
      if (inside) scratch_.emplace_back(t, &e);
    }
  }
  // Events are gathered pass by pass in any order, so they are sorted along the direction of play.
  // The stable sort keeps events of equal time in the clip's own order.
  if (forward)
    std::stable_sort(scratch_.begin(), scratch_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  else
    std::stable_sort(scratch_.begin(), scratch_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (scratch_.empty()) return;
  std::vector<std::pair<float, const AnimationEvent*>> events;
  events.swap(scratch_);  // a receiver may advance this animator again
  unsigned serial = serial_;
  for (const auto& [t, e] : events) {
    if (!gameObject().SendMessage(e->function))
      engine().log().Warning("AnimationEvent '" + e->function + "' on animator '" + gameObject().name() +
                             "' has no receiver");
    // The remaining events belong to the state just left, or to an animator now inactive, and are
    // dropped.
    if (serial != serial_ || !isActiveAndEnabled()) break;  // the receiver changed the state
  }
  if (scratch_.capacity() < events.capacity()) {  // keep the larger buffer for the next pass
    events.clear();
    scratch_.swap(events);
  }
}

void Animator::Advance(float deltaTime, float unscaledDeltaTime) {
  if (!controller_ || state_ < 0) return;
  if (candidateStart_.empty()) Resolve();  // played before its Awake: no parameters yet
  float delta = updateMode == AnimatorUpdateMode::Normal ? deltaTime : unscaledDeltaTime;
  // Runs before the time moves, so a trigger set since the last step acts now and the new state
  // already receives this step's time. At most one such transition is taken per call.
  if (HasCandidates(false)) TryTransitions(false);
  const auto& clip = controller_->states[static_cast<size_t>(state_)].clip;
  float step = delta * speed * StateSpeed();
  float from = stateTime_;
  float to = from + step;
  // Stops exactly at the clip's end, which makes the normalized time 1, the value a default
  // OnClipEnd waits for. A state without a clip is not clamped and its time keeps running.
  if (clip && !clip->loop) to = std::clamp(to, 0.0f, std::max(clip->length, kMinLength));
  bool includeFrom = firstPass_;
  // The flag and the time are stored before any event fires. A receiver may call Play, and writing
  // them afterwards would overwrite the state it entered.
  firstPass_ = false;
  stateTime_ = to;
  unsigned serial = serial_;
  if (clip && !clip->events.empty()) FireEvents(from, to, includeFrom);
  if (serial == serial_ && isActiveAndEnabled()) {
    // Several hops let a chain of states without clips pass in one step. The limit of 4 ends the
    // loop when such states lead back to each other.
    for (int i = 0; i < 4 && HasCandidates(true) && TryTransitions(true); ++i) {
    }
  }
  if (isActiveAndEnabled()) Apply();
}

// Binds the tracks of every state in one go, so changing state needs no search. The ranges lie
// between neighbouring entries: states with 2, 0 and 3 found tracks give 0, 2, 2, 5. A descendant
// added later is picked up only after another Rebind.
void Animator::Bind() {
  bindings_.clear();
  stateBindings_.clear();
  bound_ = true;
  if (state_ < 0 || !controller_) return;
  for (const auto& s : controller_->states) {
    stateBindings_.push_back(bindings_.size());
    if (!s.clip) continue;
    for (const auto& track : s.clip->tracks) {
      GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
      if (!target) {
        engine().log().Warning("Animator on '" + gameObject().name() + "': clip '" + s.clip->name +
                               "' animates missing object '" + track.path + "'");
        continue;
      }
      bindings_.push_back(
          {&track, target, track.keys.data(), track.keys.size(), 0, track.property, track.KeysOrdered()});
    }
  }
  stateBindings_.push_back(bindings_.size());
}

void Animator::Apply() {
  if (!bound_) Bind();
  const auto& clip = controller_->states[static_cast<size_t>(state_)].clip;
  if (!clip) return;
  float len = std::max(clip->length, kMinLength);
  float t = stateTime_;
  if (clip->loop) {
    t = LoopTime(t, len);
    // fmod keeps the sign of a time played backwards past 0: with length 1, -0.25 becomes 0.75.
    if (t < 0) t += len;
  }
  size_t first = stateBindings_[static_cast<size_t>(state_)], last = stateBindings_[static_cast<size_t>(state_) + 1];
  // Tracks are written in the clip's order, so if two drive the same property of one target, the
  // later one stands.
  for (size_t i = first; i < last; ++i) {
    Binding& b = bindings_[i];
    float v = b.ordered ? SampleHinted(b.keys, b.keyCount, b.property, t, b.hint) : b.track->Sample(t);
    Transform& tr = b.target->transform();
    switch (b.property) {
      case AnimatedProperty::PositionX: {
        // Only one axis is replaced; the other keeps its value, whether another track or game code
        // set it.
        Vector3 p = tr.localPosition();
        p.x = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::PositionY: {
        Vector3 p = tr.localPosition();
        p.y = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::Rotation: tr.SetLocalRotation(v); break;
      case AnimatedProperty::ScaleX: tr.SetLocalScale({v, tr.localScale().y}); break;
      case AnimatedProperty::ScaleY: tr.SetLocalScale({tr.localScale().x, v}); break;
      case AnimatedProperty::Alpha:
        // Only the first of these components that the target has is written, in this order: a
        // target with both an Image and a CanvasGroup fades the Image alone.
        if (auto* s = b.target->GetComponent<SpriteRenderer>())
          s->color.a = v;
        else if (auto* image = b.target->GetComponent<Image>())
          image->color.a = v;
        else if (auto* x = b.target->GetComponent<Text>())
          x->color.a = v;
        else if (auto* g = b.target->GetComponent<CanvasGroup>())
          g->alpha = v;
        break;
      case AnimatedProperty::ColorR:
        if (auto* s = b.target->GetComponent<SpriteRenderer>()) s->color.r = v;
        break;
      case AnimatedProperty::ColorG:
        if (auto* s = b.target->GetComponent<SpriteRenderer>()) s->color.g = v;
        break;
      case AnimatedProperty::ColorB:
        if (auto* s = b.target->GetComponent<SpriteRenderer>()) s->color.b = v;
        break;
      case AnimatedProperty::Active: b.target->SetActive(v > 0.5f); break;
      case AnimatedProperty::TriggerEnabled:
        if (auto* a = b.target->GetComponent<TriggerArea>()) a->SetEnabled(v > 0.5f);
        break;
    }
  }
}

}  // namespace ir::engine
