/*
 * Translates SDL events into named control paths and canvas positions, sending each change to the
 * engine's feed and recording the same change in the frame's events. Handle picks the path by
 * device and passes it to Press, Release or Axis. Presses are counted per path in holds_, so
 * several keys or pads can share a control, while keysDown_ and each pad's held list remember what
 * a device itself has down. Losing focus or being minimised goes through UpdateActive, which lets
 * go of everything so that nothing stays pressed while the matching up events go elsewhere.
 */
#include "frontend/sdl/input_router.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/log.h"

namespace ir::frontend {

using engine::Vector2;

// Gives up to two paths for a key; a null first entry means the key is not mapped. In TV mode the
// arrows and both enter keys also act as the remote's controls. The strings are literals, so
// callers may keep the pointers.
std::array<const char*, 2> KeyPaths(SDL_Scancode code, bool tvMode) {
  static constexpr const char* kLetters[26] = {
      "<Keyboard>/a", "<Keyboard>/b", "<Keyboard>/c", "<Keyboard>/d", "<Keyboard>/e", "<Keyboard>/f", "<Keyboard>/g",
      "<Keyboard>/h", "<Keyboard>/i", "<Keyboard>/j", "<Keyboard>/k", "<Keyboard>/l", "<Keyboard>/m", "<Keyboard>/n",
      "<Keyboard>/o", "<Keyboard>/p", "<Keyboard>/q", "<Keyboard>/r", "<Keyboard>/s", "<Keyboard>/t", "<Keyboard>/u",
      "<Keyboard>/v", "<Keyboard>/w", "<Keyboard>/x", "<Keyboard>/y", "<Keyboard>/z"};
  // SDL numbers the digit row 1..9 then 0.
  static constexpr const char* kDigits[10] = {
      "<Keyboard>/digit1", "<Keyboard>/digit2", "<Keyboard>/digit3", "<Keyboard>/digit4", "<Keyboard>/digit5",
      "<Keyboard>/digit6", "<Keyboard>/digit7", "<Keyboard>/digit8", "<Keyboard>/digit9", "<Keyboard>/digit0"};
  // Both range checks rely on SDL numbering these scancodes without gaps.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return {kLetters[code - SDL_SCANCODE_A], nullptr};
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return {kDigits[code - SDL_SCANCODE_1], nullptr};
  switch (code) {
    case SDL_SCANCODE_SPACE: return {"<Keyboard>/space", nullptr};
    case SDL_SCANCODE_RETURN: return {"<Keyboard>/enter", tvMode ? "<TVRemote>/select" : nullptr};
    case SDL_SCANCODE_KP_ENTER: return {"<Keyboard>/numpadEnter", tvMode ? "<TVRemote>/select" : nullptr};
    case SDL_SCANCODE_ESCAPE: return {"<Keyboard>/escape", nullptr};
    case SDL_SCANCODE_BACKSPACE: return {"<Keyboard>/backspace", nullptr};
    case SDL_SCANCODE_TAB: return {"<Keyboard>/tab", nullptr};
    case SDL_SCANCODE_LSHIFT: return {"<Keyboard>/leftShift", nullptr};
    case SDL_SCANCODE_RSHIFT: return {"<Keyboard>/rightShift", nullptr};
    case SDL_SCANCODE_LCTRL: return {"<Keyboard>/leftCtrl", nullptr};
    case SDL_SCANCODE_UP: return {"<Keyboard>/upArrow", tvMode ? "<TVRemote>/dpad/up" : nullptr};
    case SDL_SCANCODE_DOWN: return {"<Keyboard>/downArrow", tvMode ? "<TVRemote>/dpad/down" : nullptr};
    case SDL_SCANCODE_LEFT: return {"<Keyboard>/leftArrow", tvMode ? "<TVRemote>/dpad/left" : nullptr};
    case SDL_SCANCODE_RIGHT: return {"<Keyboard>/rightArrow", tvMode ? "<TVRemote>/dpad/right" : nullptr};
    // Keys a TV remote reports (Android maps its back, centre, media and
    // menu keys to these).
    case SDL_SCANCODE_AC_BACK: return {"<TVRemote>/back", nullptr};
    case SDL_SCANCODE_SELECT: return {"<TVRemote>/select", nullptr};
    case SDL_SCANCODE_AUDIOPLAY: return {"<TVRemote>/playPause", nullptr};
    case SDL_SCANCODE_MENU:
    case SDL_SCANCODE_APPLICATION: return {"<TVRemote>/menu", nullptr};
    default: return {nullptr, nullptr};
  }
}

const char* GamepadButtonPath(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "<Gamepad>/buttonSouth";
    case SDL_CONTROLLER_BUTTON_B: return "<Gamepad>/buttonEast";
    case SDL_CONTROLLER_BUTTON_X: return "<Gamepad>/buttonWest";
    case SDL_CONTROLLER_BUTTON_Y: return "<Gamepad>/buttonNorth";
    case SDL_CONTROLLER_BUTTON_BACK: return "<Gamepad>/select";
    case SDL_CONTROLLER_BUTTON_START: return "<Gamepad>/start";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "<Gamepad>/leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "<Gamepad>/rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "<Gamepad>/dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "<Gamepad>/dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "<Gamepad>/dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "<Gamepad>/dpad/right";
    default: return nullptr;
  }
}

// Converts a raw stick position to a vector of length at most 1, with y up where SDL has it down.
Vector2 StickValue(Sint16 rawX, Sint16 rawY) {
  // Sint16 reaches one further below zero than above, so each half has its own divisor and both
  // ends come out at exactly 1 in size.
  auto norm = [](Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; };
  Vector2 v{norm(rawX), -norm(rawY)};
  const float m = v.magnitude();
  // The dead zone is measured on the whole vector, so it is round and a small x survives when y is
  // large. Values past it are not rescaled.
  if (m < kStickDeadZone) return {};
  // A corner position is longer than 1: raw (32767, 32767) gives (1, -1), shortened to about
  // (0.71, -0.71).
  if (m > 1) v = v / m;
  return v;
}

InputRouter::InputRouter(platform::Logger& log, bool tvMode) : log_(&log), tv_(tvMode) {}

InputRouter::~InputRouter() {
  // The router owns the controllers it opened.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

void InputRouter::SetWindowSize(int w, int h) {
  // An empty size would give a mapping with scale 0, which WindowToCanvas could not invert, so the
  // last good size stays.
  if (w > 0 && h > 0) {
    winW_ = w;
    winH_ = h;
  }
}

Vector2 InputRouter::WindowToCanvas(float x, float y) const {
  // Undoes the letterboxing used for drawing. In a 1920 x 1200 window (960, 600) becomes (0, 0),
  // while a point in the bars falls outside the canvas: (0, 0) becomes (-640, 400).
  return CanvasToPixel(LetterboxViewport(winW_, winH_)).Inverse().MultiplyPoint({x, y});
}

// Only the first holder of a path is reported. In TV mode enter and numpad enter share the
// remote's select: pressing both counts to 2 but sends one press.
void InputRouter::Press(const std::string& path, engine::InputFeed& feed, FrontendEvents& out) {
  if (holds_[path]++ > 0) return;
  feed.Press(path);
  out.inputs.push_back({engine::InputEvent::Kind::Press, path, {}, true});
}

// The counterpart of Press: the release is sent when the last holder lets go. A path nobody holds
// is ignored, so a late up event after ReleaseAll does nothing.
void InputRouter::Release(const std::string& path, engine::InputFeed& feed, FrontendEvents& out) {
  auto it = holds_.find(path);
  if (it == holds_.end()) return;
  if (--it->second > 0) return;
  holds_.erase(it);
  feed.Release(path);
  out.inputs.push_back({engine::InputEvent::Kind::Release, path, {}, true});
}

void InputRouter::Axis(const std::string& path, Vector2 v, engine::InputFeed& feed, FrontendEvents& out) {
  feed.SetAxis2D(path, v.x, v.y);
  out.inputs.push_back({engine::InputEvent::Kind::Axis2D, path, v, true});
}

void InputRouter::WindowFocus(bool focused, engine::InputFeed& feed, FrontendEvents& out) {
  focused_ = focused;
  UpdateActive(feed, out);
}

void InputRouter::WindowMinimized(bool minimized, engine::InputFeed& feed, FrontendEvents& out) {
  minimized_ = minimized;
  UpdateActive(feed, out);
}

// Combines the two window states and acts only when the result changes, so losing focus and then
// being minimised counts once.
void InputRouter::UpdateActive(engine::InputFeed& feed, FrontendEvents& out) {
  const bool active = focused_ && !minimized_;
  if (active == active_) return;
  active_ = active;
  // Comes before the focus change, so the feed gets the releases while it still counts as focused.
  if (!active) ReleaseAll(feed, out);
  feed.Focus(active);
  out.focus = active;
}

// Puts every control to rest, sending one release per path however many holders it had, and
// forgets what each device held. Up events that arrive later then find no entry and release
// nothing.
void InputRouter::ReleaseAll(engine::InputFeed& feed, FrontendEvents& out) {
  std::vector<std::string> held;
  for (const auto& [path, count] : holds_) held.push_back(path);
  holds_.clear();
  for (const auto& path : held) {
    feed.Release(path);
    out.inputs.push_back({engine::InputEvent::Kind::Release, path, {}, true});
  }
  keysDown_.clear();
  for (auto& [id, pad] : pads_) {
    pad.held.clear();
    for (int s = 0; s < 2; ++s) {
      // A stick already at rest needs no event. Its raw axes are kept, so the next motion event
      // again works from both of them.
      if (pad.sticks[static_cast<size_t>(s)] == Vector2{}) continue;
      pad.sticks[static_cast<size_t>(s)] = {};
      Axis(s == 0 ? "<Gamepad>/leftStick" : "<Gamepad>/rightStick", {}, feed, out);
    }
  }
  // The finger may still be on the screen; its further events are ignored until a new touch
  // begins.
  fingerDown_ = false;
}

void InputRouter::OpenAttachedControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) OpenController(i);
}

void InputRouter::OpenController(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A controller can come up twice, from the scan of attached devices and from SDL's added event.
  // The instance id stays the same for both, whereas a device index can shift.
  if (id < 0 || pads_.contains(id)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    log_->Warning(fmt::format("frontend: game controller {} could not be opened: {}", deviceIndex, SDL_GetError()));
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  log_->Info(fmt::format("frontend: game controller connected: {}", name ? name : "(unnamed)"));
  pads_[id].controller = controller;
}

void InputRouter::CloseController(SDL_JoystickID id, engine::InputFeed& feed, FrontendEvents& out) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  Pad& pad = it->second;
  // Let go of what the pad held, so nothing stays pressed.
  for (const auto& [path, count] : pad.held)
    for (int i = 0; i < count; ++i) Release(path, feed, out);
  for (int s = 0; s < 2; ++s)
    if (pad.sticks[static_cast<size_t>(s)] != Vector2{})
      Axis(s == 0 ? "<Gamepad>/leftStick" : "<Gamepad>/rightStick", {}, feed, out);
  // The name has to be read before the controller is closed, and the pad reference is valid only
  // until the erase.
  const char* name = SDL_GameControllerName(pad.controller);
  log_->Info(fmt::format("frontend: game controller disconnected: {}", name ? name : "(unnamed)"));
  SDL_GameControllerClose(pad.controller);
  pads_.erase(it);
}

// Recomputes a stick from its two stored axes, as SDL reports one axis at a time. Axes 0 and 1
// belong to stick 0, axes 2 and 3 to stick 1.
void InputRouter::UpdateStick(Pad& pad, int stick, engine::InputFeed& feed, FrontendEvents& out) {
  const auto s = static_cast<size_t>(stick);
  const Vector2 v = StickValue(pad.axes[s * 2], pad.axes[s * 2 + 1]);
  const Vector2 old = pad.sticks[s];
  // Small wobbles of a held stick are not worth an event.
  const bool changed = (v == Vector2{}) != (old == Vector2{}) || (v - old).magnitude() >= 1.0f / 128.0f;
  if (!changed) return;
  pad.sticks[s] = v;
  Axis(stick == 0 ? "<Gamepad>/leftStick" : "<Gamepad>/rightStick", v, feed, out);
}

// One case per kind of SDL event.
// NOLINTNEXTLINE(readability-function-size)
bool InputRouter::Handle(const SDL_Event& e, engine::InputFeed& feed, FrontendEvents& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Scancode code = e.key.keysym.scancode;
      if (e.type == SDL_KEYDOWN) {
        // Auto-repeat must not reach Press, which would count it as another holder that no key-up
        // ever takes away.
        if (e.key.repeat || keysDown_.contains(code)) return true;
        const auto paths = KeyPaths(code, tv_);
        if (!paths[0]) return false;
        // Stored so that the key-up releases exactly the paths pressed here.
        keysDown_[code] = paths;
        for (const char* p : paths)
          if (p) Press(p, feed, out);
      } else {
        auto it = keysDown_.find(code);
        // The down was never recorded or ReleaseAll dropped it: nothing to release, but a mapped
        // key still counts as handled.
        if (it == keysDown_.end()) return KeyPaths(code, tv_)[0] != nullptr;
        for (const char* p : it->second)
          if (p) Release(p, feed, out);
        keysDown_.erase(it);
      }
      return true;
    }
    // SDL puts a device index in an added event but an instance id in a removed one, hence the
    // different arguments.
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which, feed, out); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      const char* path = GamepadButtonPath(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (it == pads_.end() || !path) return true;
      Pad& pad = it->second;
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        // A second down raises the count to 2 and the else branch takes it back to 1, so each pad
        // holds a path once and a single up frees it.
        if (pad.held[path]++ == 0)
          Press(path, feed, out);
        else
          --pad.held[path];  // a repeated down of a held button
      } else {
        auto h = pad.held.find(path);
        if (h == pad.held.end()) return true;
        pad.held.erase(h);
        Release(path, feed, out);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(e.caxis.which);
      if (it == pads_.end()) return true;
      Pad& pad = it->second;
      int stick = -1;
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          pad.axes[0] = e.caxis.value;
          stick = 0;
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          pad.axes[1] = e.caxis.value;
          stick = 0;
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          pad.axes[2] = e.caxis.value;
          stick = 1;
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          pad.axes[3] = e.caxis.value;
          stick = 1;
          break;
        default: break;  // triggers: no control of the engine reads them
      }
      if (stick >= 0) UpdateStick(pad, stick, feed, out);
      return true;
    }
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches. Feeding them too would report one tap as both
      // a touch and a click.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the touch itself is fed
      Axis("<Mouse>/position", WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), feed,
           out);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const char* path = e.button.button == SDL_BUTTON_LEFT     ? "<Mouse>/leftButton"
                         : e.button.button == SDL_BUTTON_RIGHT  ? "<Mouse>/rightButton"
                         : e.button.button == SDL_BUTTON_MIDDLE ? "<Mouse>/middleButton"
                                                                : nullptr;
      if (!path) return true;
      // The pointer is where the click is, before the click.
      Axis("<Mouse>/position", WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), feed,
           out);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Press(path, feed, out);
      else
        Release(path, feed, out);
      return true;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // A wheel step is a moment's scroll value, then back to rest.
      Axis("<Mouse>/scroll", {e.wheel.preciseX, e.wheel.preciseY}, feed, out);
      Axis("<Mouse>/scroll", {}, feed, out);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touch positions as fractions of the window: 0.5 across a window 1280 wide is
      // 640.
      const Vector2 p =
          WindowToCanvas(e.tfinger.x * static_cast<float>(winW_), e.tfinger.y * static_cast<float>(winH_));
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_) return true;  // only the first touch is the pointer
        fingerDown_ = true;
        // Later events are matched against this id, so a second finger neither moves the pointer
        // nor ends the press.
        primaryFinger_ = e.tfinger.fingerId;
        Axis("<Touchscreen>/primaryTouch/position", p, feed, out);
        Press("<Touchscreen>/primaryTouch/press", feed, out);
      } else if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
        // The position is updated on the final up as well, so the release happens where the finger
        // left the screen.
        Axis("<Touchscreen>/primaryTouch/position", p, feed, out);
        if (e.type == SDL_FINGERUP) {
          fingerDown_ = false;
          Release("<Touchscreen>/primaryTouch/press", feed, out);
        }
      }
      return true;
    }
    // Tells the caller that the event was not input for the router.
    default: return false;
  }
}

}  // namespace ir::frontend
