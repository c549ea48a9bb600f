#pragma once
// Named input actions read from an action asset (input_action_asset.h).
// An action collects the values of the controls its bindings name and moves
// through phases, calling its started / performed / canceled listeners:
// - Button: pressed past 0.5 -> started + performed; released -> canceled.
//   With the "Tap" interaction (duration 0.2 s unless "Tap(duration=..)"):
//   press -> started; release within the duration -> performed; later
//   release or holding past it -> canceled.
// - Value: a non-zero value -> started + performed; each change ->
//   performed; back to zero -> canceled. Enabling performs at once when a
//   bound control is already actuated (the initial-state check).
// - PassThrough: every change of a bound control -> performed.
// Values: 2D actions read Vector2 (2D-vector composites with up/down/left/
// right parts, normalised; sticks; d-pads); buttons read 0/1.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace ir::engine {

class InputAction;
class InputSystem;

enum class InputActionType { Button, Value, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct InputBinding {
  std::string name;  // part name for composite parts ("up"), composite name otherwise
  std::string id;
  std::string path;  // "<Keyboard>/space", "2DVector" for a composite
  std::string interactions;
  std::string processors;
  std::string groups;  // control schemes, ';' separated
  std::string action;
  bool isComposite = false;
  bool isPartOfComposite = false;
};

// What a listener receives.
struct InputActionCallbackContext {
  InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  std::string control;  // the path of the control that caused it
  Vector2 value;        // x for 1D/buttons
  double time = 0;      // real time of the event

  Vector2 ReadValueVector2() const { return value; }
  float ReadValueFloat() const { return value.x; }
  bool ReadValueAsButton() const { return value.x >= 0.5f; }
  bool started() const { return phase == InputActionPhase::Started; }
  bool performed() const { return phase == InputActionPhase::Performed; }
  bool canceled() const { return phase == InputActionPhase::Canceled; }
};

using InputCallback = std::function<void(const InputActionCallbackContext&)>;

class InputAction {
public:
  InputAction(std::string mapName, std::string name, InputActionType type);

  const std::string& name() const { return name_; }
  const std::string& mapName() const { return mapName_; }
  // "Map/name".
  std::string path() const { return mapName_ + "/" + name_; }
  InputActionType type() const { return type_; }
  std::string expectedControlType;
  std::string interactions;
  std::string id;
  std::vector<InputBinding> bindings;

  // Listener lists; Add* return an id for Remove.
  int AddStarted(InputCallback cb) { return Add(started_, std::move(cb)); }
  int AddPerformed(InputCallback cb) { return Add(performed_, std::move(cb)); }
  int AddCanceled(InputCallback cb) { return Add(canceled_, std::move(cb)); }
  void Remove(int listenerId);

  void Enable();
  void Disable();
  bool enabled() const { return phase_ != InputActionPhase::Disabled; }
  InputActionPhase phase() const { return phase_; }

  Vector2 ReadValueVector2() const { return value_; }
  float ReadValueFloat() const { return value_.x; }
  bool IsPressed() const;
  // Performed during the current frame's step 1.
  bool WasPerformedThisFrame() const;

  // --- Input system side ------------------------------------------------------
  void Attach(InputSystem* system) { system_ = system; }
  // Re-reads the bound controls after `control` changed at `time`.
  void Evaluate(std::string_view control, double time, int64_t frame);
  // Tap timeouts; called once per frame.
  void Tick(double time, int64_t frame);
  // A binding's groups allow it under the mask (empty mask: all).
  static bool GroupsMatch(std::string_view groups, std::string_view mask);
  void SetBindingMask(std::string mask) { bindingMask_ = std::move(mask); }

private:
  struct Listener {
    int id;
    InputCallback cb;
  };
  int Add(std::vector<Listener>& list, InputCallback cb);
  void Fire(InputActionPhase phase, std::string_view control, double time, int64_t frame);
  // The strongest bound control's value and path (a view of its binding's path).
  Vector2 ComputeValue(std::string_view& control) const;
  float TapDuration() const;
  bool HasTap() const;

  std::string mapName_, name_;
  InputActionType type_;
  InputSystem* system_ = nullptr;
  std::vector<Listener> started_, performed_, canceled_;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  Vector2 value_{};
  std::string bindingMask_;
  double pressTime_ = 0;
  double lastTime_ = 0;
  int64_t lastFrame_ = 0;
  int64_t performedFrame_ = -1;
  bool tapTimedOut_ = false;
  int nextListener_ = 1;
};

}  // namespace ir::engine
