/*
 * Turns the readings of bound controls into phase changes and listener calls. Evaluate takes the
 * strongest reading from ComputeValue, compares it with the stored value and phase, and goes
 * through Fire, which sets the phase before it runs the listeners. Tick ends taps that are held
 * too long, since no control change would report that. Nothing fires until Enable has moved the
 * phase from Disabled to Waiting, and without an attached system each reading is zero.
 */
#include "engine/input_action.h"

#include <algorithm>
#include <cstdlib>

#include "engine/input_system.h"

namespace ir::engine {

namespace {
constexpr float kPressPoint = 0.5f;
constexpr float kDefaultTap = 0.2f;

// Finds "Tap" or "Tap(duration=x)" in an interactions list.
bool FindTap(std::string_view list, float& duration) {
  size_t at = list.find("Tap");
  if (at == std::string_view::npos) return false;
  duration = kDefaultTap;
  std::string_view rest = list.substr(at + 3);
  if (!rest.empty() && rest.front() == '(') {
    size_t d = rest.find("duration=");
    size_t close = rest.find(')');
    if (d != std::string_view::npos && close != std::string_view::npos && d < close) {
      // Skips the nine characters of "duration=". For "(duration=0.35)" d is 1 and close is 14, so
      // four characters from index 10 give "0.35". The string copy supplies the terminating null
      // that strtof needs.
      std::string num(rest.substr(d + 9, close - d - 9));
      char* end = nullptr;
      float v = std::strtof(num.c_str(), &end);
      // Text that is no number, or a duration of zero or less, keeps the default.
      if (end != num.c_str() && v > 0) duration = v;
    }
  }
  return true;
}
}  // namespace

InputAction::InputAction(std::string mapName, std::string name, InputActionType type)
    : mapName_(std::move(mapName)), name_(std::move(name)), type_(type) {}

int InputAction::Add(std::vector<Listener>& list, InputCallback cb) {
  // Ids are unique per action across the three lists.
  const int listenerId = nextListener_++;
  list.push_back({listenerId, std::move(cb)});
  return listenerId;
}

void InputAction::Remove(int listenerId) {
  for (auto* list : {&started_, &performed_, &canceled_})
    std::erase_if(*list, [listenerId](const Listener& l) { return l.id == listenerId; });
}

// Compares whole names: for the groups "Pad;Keys" the mask "Keys" matches but "Key" does not. A
// binding with empty groups is shut out as soon as a mask is set.
bool InputAction::GroupsMatch(std::string_view groups, std::string_view mask) {
  if (mask.empty()) return true;
  size_t start = 0;
  while (start <= groups.size()) {
    size_t end = groups.find(';', start);
    std::string_view g = groups.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (g == mask) return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

// A tap on one binding makes the whole action a tap action, whichever binding is pressed.
bool InputAction::HasTap() const {
  float d;
  if (FindTap(interactions, d)) return true;
  return std::any_of(bindings.begin(), bindings.end(),
                     [&](const InputBinding& b) { return FindTap(b.interactions, d); });
}

float InputAction::TapDuration() const {
  float d = kDefaultTap;
  if (FindTap(interactions, d)) return d;
  for (const auto& b : bindings)
    if (FindTap(b.interactions, d)) return d;
  return kDefaultTap;
}

// The longest vector wins. The comparisons are strict, so on a tie the earlier binding stays, and
// when all controls rest the control comes back empty.
Vector2 InputAction::ComputeValue(std::string_view& control) const {
  Vector2 best;
  std::string_view bestControl;
  control = {};
  if (!system_) return best;
  for (size_t i = 0; i < bindings.size(); ++i) {
    const InputBinding& b = bindings[i];
    if (b.isPartOfComposite) continue;  // read through their composite
    if (b.isComposite) {
      float up = 0, down = 0, left = 0, right = 0;
      bool anyPart = false;
      std::string_view partControl;
      for (size_t k = i + 1; k < bindings.size() && bindings[k].isPartOfComposite; ++k) {
        const InputBinding& part = bindings[k];
        // The mask is checked on the parts; the composite's own groups are not read. A composite
        // with no matching part is skipped.
        if (!GroupsMatch(part.groups, bindingMask_)) continue;
        anyPart = true;
        float v = system_->ReadBinding(part.path).magnitude();
        if (v > 0 && partControl.empty()) partControl = part.path;
        if (part.name == "up")
          up = std::max(up, v);
        else if (part.name == "down")
          down = std::max(down, v);
        else if (part.name == "left")
          left = std::max(left, v);
        else if (part.name == "right")
          right = std::max(right, v);
      }
      if (!anyPart) continue;
      // Opposite parts cancel out: left and right both at 1 give x = 0. Up and right at 1 give (1,
      // 1) with squared length 2, which is scaled to about (0.71, 0.71) so that diagonals are no
      // stronger than straight directions.
      Vector2 v{right - left, up - down};
      if (v.sqrMagnitude() > 1) v = v.normalized();
      if (v.sqrMagnitude() > best.sqrMagnitude()) {
        best = v;
        bestControl = partControl;
      }
      continue;
    }
    if (!GroupsMatch(b.groups, bindingMask_)) continue;
    Vector2 v = system_->ReadBinding(b.path);
    if (v.sqrMagnitude() > best.sqrMagnitude()) {
      best = v;
      bestControl = b.path;
    }
  }
  control = bestControl;
  return best;
}

void InputAction::Fire(InputActionPhase phase, std::string_view control, double time, int64_t frame) {
  phase_ = phase;
  if (phase == InputActionPhase::Performed) performedFrame_ = frame;
  std::vector<Listener>& list = phase == InputActionPhase::Started     ? started_
                                : phase == InputActionPhase::Performed ? performed_
                                                                       : canceled_;
  // The context copies value_, so callers must set or clear it before they fire.
  InputActionCallbackContext ctx{this, phase, std::string(control), value_, time};
  auto copy = list;  // a listener may add or remove listeners
  for (auto& l : copy)
    if (l.cb) l.cb(ctx);
}

void InputAction::Evaluate(std::string_view control, double time, int64_t frame) {
  if (phase_ == InputActionPhase::Disabled) return;
  lastTime_ = time;
  lastFrame_ = frame;
  std::string_view found;
  Vector2 v = ComputeValue(found);
  // On a release no control is actuated, so the one that changed is reported instead.
  if (found.empty()) found = control;
  // Most evaluations fire nothing; the path is copied for the first listener
  // (which may change the bindings it points into).
  std::string source;
  bool copied = false;
  auto fire = [&](InputActionPhase phase) {
    if (!copied) source = std::string(found);
    copied = true;
    Fire(phase, source, time, frame);
  };
  switch (type_) {
    case InputActionType::Button: {
      bool pressed = v.magnitude() >= kPressPoint;
      bool wasActive = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
      if (HasTap()) {
        // After a timeout the button may still be held; tapTimedOut_ stops that same press from
        // starting a second tap until a release clears it.
        if (pressed && phase_ == InputActionPhase::Waiting && !tapTimedOut_) {
          value_ = v;
          pressTime_ = time;
          fire(InputActionPhase::Started);
        } else if (!pressed) {
          tapTimedOut_ = false;
          if (phase_ == InputActionPhase::Started) {
            // With the default duration, a press at 1.00 s released at 1.15 s performs, while a
            // release at 1.30 s cancels unless Tick has already done so. The small margin absorbs
            // rounding.
            bool inTime = time - pressTime_ <= static_cast<double>(TapDuration()) + 1e-9;
            if (inTime) {
              fire(InputActionPhase::Performed);
            } else {
              value_ = {};
              fire(InputActionPhase::Canceled);
            }
            // Cleared only after firing, so performed listeners still read the value of the press.
            value_ = {};
            phase_ = InputActionPhase::Waiting;
          }
        }
      } else if (pressed && !wasActive) {
        value_ = v;
        fire(InputActionPhase::Started);
        fire(InputActionPhase::Performed);
      } else if (!pressed && wasActive) {
        value_ = {};
        fire(InputActionPhase::Canceled);
        phase_ = InputActionPhase::Waiting;
      }
      break;
    }
    case InputActionType::Value: {
      // While Waiting, an unchanged value goes on to the tests below, where zero fires nothing.
      if (v == value_ && phase_ != InputActionPhase::Waiting) break;
      if (v.sqrMagnitude() > 0) {
        value_ = v;
        if (phase_ == InputActionPhase::Waiting) fire(InputActionPhase::Started);
        fire(InputActionPhase::Performed);
      } else if (phase_ != InputActionPhase::Waiting) {
        value_ = {};
        fire(InputActionPhase::Canceled);
        phase_ = InputActionPhase::Waiting;
      }
      break;
    }
    case InputActionType::PassThrough: {
      // A return to zero is a change too and fires performed. The phase then stays Performed until
      // Disable cancels it.
      if (v == value_) break;
      value_ = v;
      fire(InputActionPhase::Performed);
      break;
    }
  }
}

void InputAction::Tick(double time, int64_t frame) {
  lastTime_ = time;
  lastFrame_ = frame;
  // Only a tap still in Started can time out. Setting the flag before firing makes the later
  // release fire nothing.
  if (type_ == InputActionType::Button && phase_ == InputActionPhase::Started && HasTap() &&
      time - pressTime_ > static_cast<double>(TapDuration()) + 1e-9) {
    value_ = {};
    tapTimedOut_ = true;
    Fire(InputActionPhase::Canceled, "", time, frame);
    phase_ = InputActionPhase::Waiting;
  }
}

void InputAction::Enable() {
  if (phase_ != InputActionPhase::Disabled) return;
  phase_ = InputActionPhase::Waiting;
  value_ = {};
  tapTimedOut_ = false;
  // Initial-state check: a value already held performs at once.
  if (type_ == InputActionType::Value) Evaluate("", lastTime_, lastFrame_);
}

void InputAction::Disable() {
  if (phase_ == InputActionPhase::Disabled) return;
  // Listeners that saw a start get their cancel, with the value already zero, so they are not left
  // believing the control is held.
  if (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed) {
    value_ = {};
    Fire(InputActionPhase::Canceled, "", lastTime_, lastFrame_);
  }
  phase_ = InputActionPhase::Disabled;
  value_ = {};
}

bool InputAction::IsPressed() const { return value_.magnitude() >= kPressPoint; }

// Tick advances lastFrame_ without any input, so this turns false on the next frame.
bool InputAction::WasPerformedThisFrame() const { return performedFrame_ >= 0 && performedFrame_ == lastFrame_; }

}  // namespace ir::engine
