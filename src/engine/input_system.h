#pragma once
// Control state by path, fed by the devices' feeders, and the actions that
// read it. Feeders (the SDL frontend, the scripted runner, tests) push events
// into the InputFeed at any time; step 1 of Engine::Frame applies them in
// order, one at a time, re-evaluating the actions after each - so a press and
// a release that both arrive between two frames still perform once.
//
// Control paths (keyboard keys are named by position, as on a US layout; the
// frontend maps scancodes to them):
//   <Keyboard>/a..z, digit0..digit9, space, enter, numpadEnter, escape,
//     backspace, tab, leftShift, rightShift, leftCtrl, upArrow, downArrow,
//     leftArrow, rightArrow
//   <Gamepad>/buttonSouth|buttonEast|buttonWest|buttonNorth, start, select,
//     leftShoulder, rightShoulder, dpad/up|down|left|right, leftStick,
//     rightStick (2D)
//   <Joystick>/stick (2D), trigger
//   <Mouse>/position (2D, canvas units), leftButton, rightButton,
//     middleButton, scroll (2D)
//   <Touchscreen>/primaryTouch/position (2D, canvas units), primaryTouch/press
//   <TVRemote>/dpad/up|down|left|right, select, back, playPause, menu
// Derived controls: "<X>/stick/up|down|left|right" of a 2D stick is pressed
// past 0.5 in that direction; "<X>/dpad" is the 2D value of its four buttons.
// Binding paths may use "*" as device ("*/{Submit}") and the usages {Submit}
// (keyboard enter and numpadEnter, gamepad buttonSouth, remote select) and
// {Cancel} (keyboard escape, gamepad buttonEast, remote back); "<Pointer>"
// matches the mouse and the touchscreen. Sticks get a radial dead zone of
// 0.125 .. 0.925.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace ir::engine {

class InputAction;
class InputActionAsset;

struct InputEvent {
  enum class Kind { Press, Release, Axis2D, Focus } kind = Kind::Press;
  std::string path;
  Vector2 value;
  bool focus = true;
};

// The queue every feeder pushes into. Safe to call from any thread.
class InputFeed {
public:
  void Press(std::string path);
  void Release(std::string path);
  void SetAxis2D(std::string path, float x, float y);
  // The application gained or lost the input focus.
  void Focus(bool hasFocus);

  std::vector<InputEvent> Take();
  bool empty() const;

private:
  void Push(InputEvent e);

  mutable std::mutex mutex_;
  std::vector<InputEvent> queue_;
  // queue_.size(), written under the lock: a frame without input reads it
  // instead of taking the lock (an event pushed meanwhile waits a frame, as
  // it would had it come a moment later).
  std::atomic<size_t> queued_{0};
};

// The kind of device a player used last: the UI shows its keyboard focus
// (and opens panels with a button selected) only after keys, a pad, a stick
// or a remote, never for a mouse or touch player.
enum class InputDeviceKind { None, Pointer, Navigation };

class InputSystem {
public:
  InputSystem() = default;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  // Disconnects the assets still added.
  ~InputSystem();

  InputFeed& feed() { return feed_; }

  // The asset's actions read controls from here until Remove (or until the
  // asset or this system is destroyed).
  void Add(InputActionAsset& asset);
  void Remove(InputActionAsset& asset);

  // Current values (after the last applied event).
  bool IsPressed(std::string_view controlPath) const;
  Vector2 ReadVector2(std::string_view controlPath) const;
  // A binding path's actuation: a button's 0/1, a 2D control's value; usage
  // and wildcard paths take the strongest matching control.
  Vector2 ReadBinding(std::string_view bindingPath) const;
  // Set by each press (and by a stick pushed past half way, a mouse that
  // moves or scrolls): keyboard, gamepad, joystick and TV remote count as
  // Navigation, mouse and touchscreen as Pointer.
  InputDeviceKind lastDeviceKind() const { return lastDeviceKind_; }

  // --- Engine side (step 1) ---------------------------------------------------------
  // Applies queued events and ticks the actions; focus changes go to onFocus.
  void ProcessFrame(double realTime, int64_t frame, const std::function<void(bool)>& onFocus);

private:
  struct Control {
    Vector2 value;  // buttons: x = 0/1
    bool isAxis = false;
  };
  void Apply(const InputEvent& e, double time, int64_t frame);
  Vector2 ReadControl(std::string_view path) const;
  // A control of the device ("<Gamepad>", the path up to its first '/') has
  // had an event: a device that never had one reads as zero everywhere, and
  // most bindings name devices the player does not have.
  bool DeviceSeen(std::string_view device) const;

  // Looked up by the bindings' own paths (string views) on every event.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const noexcept { return std::hash<std::string_view>{}(path); }
  };

  InputFeed feed_;
  std::unordered_map<std::string, Control, PathHash, std::equal_to<>> controls_;
  std::vector<std::string> devicesSeen_;
  std::vector<InputActionAsset*> assets_;
  std::vector<InputAction*> actions_;
  InputDeviceKind lastDeviceKind_ = InputDeviceKind::None;
};

}  // namespace ir::engine
