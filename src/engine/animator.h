#pragma once
// Plays an AnimatorController on its object (one base layer). Advanced in
// step 5 of Engine::Frame by deltaTime (or unscaledDeltaTime) x speed x the
// state's speed (x its speed parameter). A negative product plays the clip
// backwards; a non-looping clip stops at its start (or end) and stays there.
// Every event between the previous and the new time fires exactly once per
// pass, however large the step; a looping clip fires again on each loop.
// Tracks are written to their targets after each advance.
//
//   animator.SetFloat("BombSpeed", -bombSpeed);
//   animator.SetTrigger("Spit");
//   if (animator.IsCurrentState("Base Layer.FIGHTER IDLE")) ...
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/behaviour.h"

namespace ir::engine {

class GameObject;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {}

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Animator-wide multiplier (1 by default; may be negative).
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Unknown parameter names are logged as warnings and ignored.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // Jumps to the state (normalizedTime 0..1 of its clip); unknown names are
  // logged as errors.
  void Play(std::string_view stateName, float normalizedTime = 0);
  // Back to the default state at time 0 with default parameters and no
  // triggers set; re-resolves the track targets.
  void Rebind();

  // "Base Layer.Name" or "Name".
  bool IsCurrentState(std::string_view name) const;
  const std::string& currentStateName() const;
  // Time in the current state's clip / the clip's length (may exceed 1 for
  // loops: counts passes).
  float normalizedTime() const;
  float stateTime() const { return stateTime_; }

  // --- Engine side ----------------------------------------------------------------
  // Step 5: transitions, advance, events, then writes the tracks.
  void Advance(float deltaTime, float unscaledDeltaTime);

protected:
  void Awake() override;

private:
  // A track and its target. The keys and the property are the track's own,
  // at hand without a look into the track (the controller, and with it its
  // clips, is immutable and held while bound).
  struct Binding {
    const AnimationTrack* track;
    GameObject* target;
    const Keyframe* keys;
    size_t keyCount;
    size_t hint;  // the track's segment at the last sample
    AnimatedProperty property;
    bool ordered;  // the track's keys allow the hint (AnimationTrack::KeysOrdered)
  };
  struct ParamValue {
    std::string name;
    AnimatorParameter::Type type;
    float value;
    bool triggered;
  };

  // A transition with its names looked up once (at Rebind): the controller
  // is immutable, and params_ keeps its order until the next Rebind.
  struct Route {
    const AnimatorTransition* transition;
    int to;          // state index; -1: no such state (never taken)
    int trigger;     // parameter index; -1: none needed, -2: no such trigger (never taken)
    int firstParam;  // into conditionParams_, one per condition (-1: no such parameter, reads 0)
  };

  int FindState(std::string_view name) const;
  int FindParamIndex(std::string_view name, AnimatorParameter::Type type) const;
  int FindParamIndexConst(std::string_view name) const;
  ParamValue* FindParam(std::string_view name, AnimatorParameter::Type type, bool warn);
  const ParamValue* FindParamConst(std::string_view name) const;
  void Resolve();
  void EnterState(int index, float time);
  // The place of the current state's candidate list for the phase (see
  // candidates_), and whether it holds any.
  size_t CandidateList(bool exitTimePhase) const;
  bool HasCandidates(bool exitTimePhase) const;
  bool TryTransitions(bool exitTimePhase);
  bool RouteOpen(const Route& r, bool any) const;
  float StateSpeed() const;
  void FireEvents(float from, float to, bool includeFrom);
  void Bind();
  void Apply();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParamValue> params_;
  std::vector<Route> routes_;  // one per controller transition, same order
  std::vector<int> conditionParams_;
  std::vector<int> speedParams_;  // per state: its speed parameter's index, -1 none or unknown
  // Per state, phase and trigger need ((state * 2 + exitTimePhase) * 2 +
  // untriggered): the routes to try, the any-state ones first, each group in
  // the controller's order; the untriggered lists leave out the routes that
  // need a trigger (for when none is set). Ranges of candidates_ from
  // candidateStart_[k] to candidateStart_[k + 1].
  std::vector<int> candidates_;
  std::vector<size_t> candidateStart_;
  int setTriggers_ = 0;  // trigger parameters set now
  std::vector<Binding> bindings_;
  std::vector<size_t> stateBindings_;  // first binding of each state; one extra entry at the end
  const std::string noState_;
  std::vector<std::pair<float, const AnimationEvent*>> scratch_;
  unsigned serial_ = 0;  // changes on every state entry
  int state_ = -1;
  float stateTime_ = 0;    // seconds into the clip, 0..length for non-loops, unbounded for loops
  bool firstPass_ = true;  // events at the entry time still due
  bool bound_ = false;
};

}  // namespace ir::engine
