/*
 * Turns queued device events into control values and drives the actions that read them. Feeders
 * only touch the InputFeed queue; ProcessFrame takes it in one go, and Apply stores each event by
 * path and evaluates the enabled actions before the next event is looked at, followed by one Tick
 * per frame. Reads go the other way: ReadBinding resolves usages and wildcard devices to concrete
 * paths, and ReadControl finds the stored value or derives it from a related control. A path that
 * is neither stored nor derivable reads as zero.
 */
#include "engine/input_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input_action.h"
#include "engine/input_action_asset.h"

namespace ir::engine {

// --- InputFeed ----------------------------------------------------------------------

void InputFeed::Push(InputEvent e) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(e));
  queued_.store(queue_.size(), std::memory_order_release);
}

void InputFeed::Press(std::string path) { Push({InputEvent::Kind::Press, std::move(path), {1, 0}, true}); }

void InputFeed::Release(std::string path) { Push({InputEvent::Kind::Release, std::move(path), {0, 0}, true}); }

void InputFeed::SetAxis2D(std::string path, float x, float y) {
  Push({InputEvent::Kind::Axis2D, std::move(path), {x, y}, true});
}

void InputFeed::Focus(bool hasFocus) { Push({InputEvent::Kind::Focus, {}, {}, hasFocus}); }

std::vector<InputEvent> InputFeed::Take() {
  std::vector<InputEvent> out;
  if (queued_.load(std::memory_order_acquire) == 0) return out;
  std::lock_guard<std::mutex> lock(mutex_);
  // The swap leaves queue_ empty and holds the lock only briefly, so the caller works through the
  // events unlocked and feeders are not held up.
  out.swap(queue_);
  queued_.store(0, std::memory_order_release);
  return out;
}

bool InputFeed::empty() const { return queued_.load(std::memory_order_acquire) == 0; }

// --- InputSystem ----------------------------------------------------------------------

namespace {

constexpr float kDeadMin = 0.125f, kDeadMax = 0.925f;

bool IsStick(std::string_view path) {
  return path == "<Gamepad>/leftStick" || path == "<Gamepad>/rightStick" || path == "<Joystick>/stick";
}

// Rescales the length and keeps the direction. A length of 0.525 gives (0.525 - 0.125) / 0.8 =
// 0.5, and 0.925 or more gives 1. The early return for short vectors also keeps a centred stick
// from dividing by zero.
Vector2 DeadZone(Vector2 v) {
  float m = v.magnitude();
  if (m < kDeadMin) return {};
  float scaled = std::min(1.0f, (m - kDeadMin) / (kDeadMax - kDeadMin));
  return v * (scaled / m);
}

// Splits "<Device>/rest" into device and rest; device may be "*".
void SplitPath(std::string_view path, std::string_view& device, std::string_view& rest) {
  size_t slash = path.find('/');
  device = path.substr(0, slash);
  rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  if (device.size() >= 2 && device.front() == '<' && device.back() == '>') device = device.substr(1, device.size() - 2);
}

struct UsageControl {
  std::string_view usage;
  std::string_view path;
};
constexpr UsageControl kUsages[] = {
    {"Submit", "<Keyboard>/enter"},  {"Submit", "<Keyboard>/numpadEnter"}, {"Submit", "<Gamepad>/buttonSouth"},
    {"Submit", "<TVRemote>/select"}, {"Cancel", "<Keyboard>/escape"},      {"Cancel", "<Gamepad>/buttonEast"},
    {"Cancel", "<TVRemote>/back"},
};

Vector2 Stronger(Vector2 a, Vector2 b) { return b.sqrMagnitude() > a.sqrMagnitude() ? b : a; }

}  // namespace

InputSystem::~InputSystem() {
  // A copy, so the loop stays valid should AttachTo(nullptr) lead back into Remove, which erases
  // from assets_.
  auto assets = assets_;
  for (InputActionAsset* a : assets) a->AttachTo(nullptr);
}

void InputSystem::Add(InputActionAsset& asset) {
  // A second Add is ignored; otherwise the asset's actions would be listed twice and evaluated
  // twice for each event.
  if (std::find(assets_.begin(), assets_.end(), &asset) != assets_.end()) return;
  assets_.push_back(&asset);
  asset.AttachTo(this);
  for (const auto& map : asset.actionMaps())
    for (const auto& a : map->actions()) actions_.push_back(a.get());
}

void InputSystem::Remove(InputActionAsset& asset) {
  std::erase(assets_, &asset);
  for (const auto& map : asset.actionMaps())
    for (const auto& a : map->actions()) std::erase(actions_, a.get());
  asset.AttachTo(nullptr);
}

bool InputSystem::DeviceSeen(std::string_view device) const {
  return std::find(devicesSeen_.begin(), devicesSeen_.end(), device) != devicesSeen_.end();
}

// Tries an exact match first, so a control that had its own event wins over one derived from a
// stick or from buttons.
Vector2 InputSystem::ReadControl(std::string_view path) const {
  // Every control read below shares the path's device part.
  if (!DeviceSeen(path.substr(0, path.find('/')))) return {};
  auto it = controls_.find(path);
  if (it != controls_.end()) return it->second.value;
  std::string_view device, rest;
  SplitPath(path, device, rest);
  // A direction of a 2D control: "<Gamepad>/leftStick/up".
  size_t slash = rest.rfind('/');
  if (slash != std::string_view::npos) {
    std::string_view dir = rest.substr(slash + 1);
    auto pit = controls_.find(path.substr(0, path.size() - dir.size() - 1));
    if (pit != controls_.end() && pit->second.isAxis) {
      Vector2 v = pit->second.value;
      // With v = {0.3, -0.7}, down yields 0.7 and reads as 1, while up yields -0.7 and right 0.3,
      // which both read as 0. An unknown direction name reads as 0.
      float amount = dir == "up" ? v.y : dir == "down" ? -v.y : dir == "left" ? -v.x : dir == "right" ? v.x : 0.0f;
      return {amount >= 0.5f ? 1.0f : 0.0f, 0};
    }
  }
  // A d-pad as a 2D value from its buttons: "<Gamepad>/dpad".
  if (rest == "dpad") {
    std::string base(path);
    auto b = [&](const char* d) {
      auto bi = controls_.find(base + "/" + d);
      return bi != controls_.end() && bi->second.value.x >= 0.5f ? 1.0f : 0.0f;
    };
    // Opposite buttons cancel out: left and right held together give x = 0. Up with right gives
    // {1, 1}, which is not normalised.
    return {b("right") - b("left"), b("up") - b("down")};
  }
  return {};
}

Vector2 InputSystem::ReadBinding(std::string_view bindingPath) const {
  std::string_view device, rest;
  SplitPath(bindingPath, device, rest);
  if (rest.size() >= 2 && rest.front() == '{' && rest.back() == '}') {
    std::string_view usage = rest.substr(1, rest.size() - 2);
    Vector2 best;
    for (const auto& u : kUsages) {
      if (u.usage != usage) continue;
      std::string_view ud, ur;
      SplitPath(u.path, ud, ur);
      // A named device narrows the usage: Gamepad with Submit leaves only buttonSouth, while *
      // considers all four Submit rows.
      if (device != "*" && device != ud) continue;
      best = Stronger(best, ReadControl(u.path));
    }
    return best;
  }
  if (device == "*" || device == "Pointer") {
    Vector2 best;
    constexpr std::string_view devices[] = {"<Keyboard>", "<Gamepad>",     "<Joystick>",
                                            "<Mouse>",    "<Touchscreen>", "<TVRemote>"};
    std::string p;  // one buffer for the paths
    for (std::string_view d : devices) {
      if (device == "Pointer" && d != "<Mouse>" && d != "<Touchscreen>") continue;
      if (!DeviceSeen(d)) continue;  // reads as zero
      p.assign(d).append("/").append(rest);
      // Pointer paths use shared names: press becomes the mouse's leftButton or the touchscreen's
      // primaryTouch/press, and position needs translating for the touchscreen alone.
      if (device == "Pointer" && d == "<Touchscreen>" && rest == "position") p = "<Touchscreen>/primaryTouch/position";
      if (device == "Pointer" && d == "<Touchscreen>" && rest == "press") p = "<Touchscreen>/primaryTouch/press";
      if (device == "Pointer" && d == "<Mouse>" && rest == "press") p = "<Mouse>/leftButton";
      best = Stronger(best, ReadControl(p));
    }
    return best;
  }
  return ReadControl(bindingPath);
}

bool InputSystem::IsPressed(std::string_view controlPath) const { return ReadBinding(controlPath).x >= 0.5f; }

Vector2 InputSystem::ReadVector2(std::string_view controlPath) const { return ReadBinding(controlPath); }

void InputSystem::Apply(const InputEvent& e, double time, int64_t frame) {
  auto [at, added] = controls_.try_emplace(e.path);
  Control& c = at->second;
  const std::string_view device = std::string_view(e.path).substr(0, e.path.find('/'));
  if (added && !DeviceSeen(device)) devicesSeen_.emplace_back(device);
  const bool pointer = e.path.starts_with("<Mouse>") || e.path.starts_with("<Touchscreen>");
  const InputDeviceKind kind = pointer ? InputDeviceKind::Pointer : InputDeviceKind::Navigation;
  switch (e.kind) {
    case InputEvent::Kind::Press:
      c.value = {1, 0};
      c.isAxis = false;
      lastDeviceKind_ = kind;
      break;
    case InputEvent::Kind::Release:
      c.value = {0, 0};
      c.isAxis = false;
      break;
    case InputEvent::Kind::Axis2D: {
      // The dead zone comes before the half-way test, so a squared length of 0.25 means 0.5 after
      // rescaling, which is a raw stick length of 0.525.
      const Vector2 value = IsStick(e.path) ? DeadZone(e.value) : e.value;
      // A pointer that moves or scrolls, or a stick pushed past half way.
      const bool used = pointer ? (value - c.value).sqrMagnitude() > 0.0f : value.sqrMagnitude() >= 0.25f;
      if (used) lastDeviceKind_ = kind;
      // Stored after the test above, which compares with the previous value; a pointer event that
      // repeats its position leaves lastDeviceKind_ alone.
      c.value = value;
      c.isAxis = true;
      break;
    }
    case InputEvent::Kind::Focus: break;
  }
  // Index loop: a listener may enable or disable actions.
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i]->enabled()) actions_[i]->Evaluate(e.path, time, frame);
}

void InputSystem::ProcessFrame(double realTime, int64_t frame, const std::function<void(bool)>& onFocus) {
  // Events that listeners push during this loop land in the emptied queue and wait for the next
  // call.
  for (const InputEvent& e : feed_.Take()) {
    // Focus events carry no path and must not reach Apply, which would register an empty one as a
    // control. They are handed over in their queued place among the other events.
    if (e.kind == InputEvent::Kind::Focus) {
      if (onFocus) onFocus(e.focus);
      continue;
    }
    Apply(e, realTime, frame);
  }
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i]->enabled()) actions_[i]->Tick(realTime, frame);
}

}  // namespace ir::engine
