#pragma once
// Turns SDL's device events into the engine's control paths and feeds them
// into the InputFeed at once, in order: keyboard keys by scancode (position,
// so other layouts play the same), game controllers through SDL's
// game-controller API (plugged in and out while running; d-pad, face
// buttons, shoulders, start, back and both sticks with a dead zone), the
// mouse and the first touch as the UI pointer in canvas units, and the keys
// a TV remote reports (back, select, play/pause, menu). Each control is fed
// once per change: a held key's repeats and a second device holding the same
// control add nothing, and what is held when the focus goes is released.
#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "frontend/frontend.h"
#include "frontend/sdl/geometry.h"

namespace ir::platform {
class Logger;
}

namespace ir::frontend {

// The control paths a key feeds (up to two: in TV mode the arrows and Enter
// are also the remote's d-pad and select); empty strings for none.
std::array<const char*, 2> KeyPaths(SDL_Scancode code, bool tvMode);
// A game-controller button's path, nullptr when the engine has none for it.
const char* GamepadButtonPath(SDL_GameControllerButton button);
// A stick's raw axes (-32768..32767, y down) as the engine's value (y up,
// length at most 1), zero inside the radial dead zone.
engine::Vector2 StickValue(Sint16 rawX, Sint16 rawY);

inline constexpr float kStickDeadZone = 0.125f;

class InputRouter {
public:
  InputRouter(platform::Logger& log, bool tvMode);
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;
  ~InputRouter();

  // The window's size in window coordinates (what mouse events use).
  void SetWindowSize(int w, int h);
  // Feeds what `e` means for the game; false when it is no input event.
  bool Handle(const SDL_Event& e, engine::InputFeed& feed, FrontendEvents& out);
  // Releases every held control (the window lost the focus).
  void ReleaseAll(engine::InputFeed& feed, FrontendEvents& out);
  // The window gained or lost the keyboard focus, was minimised or brought
  // back. The game has the focus while the window has it and is not
  // minimised; each change of that is fed once (and reported in `out`),
  // and what is held is released when it goes.
  void WindowFocus(bool focused, engine::InputFeed& feed, FrontendEvents& out);
  void WindowMinimized(bool minimized, engine::InputFeed& feed, FrontendEvents& out);
  // Opens the game controllers already attached (SDL reports them as added
  // events too; opening twice is harmless).
  void OpenAttachedControllers();

  size_t controllerCount() const { return pads_.size(); }
  // Window coordinates -> canvas units.
  engine::Vector2 WindowToCanvas(float x, float y) const;

private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::map<std::string, int> held;  // paths this pad holds
    std::array<Sint16, 4> axes{};     // left x/y, right x/y
    std::array<engine::Vector2, 2> sticks{};
  };

  void Press(const std::string& path, engine::InputFeed& feed, FrontendEvents& out);
  void Release(const std::string& path, engine::InputFeed& feed, FrontendEvents& out);
  void Axis(const std::string& path, engine::Vector2 v, engine::InputFeed& feed, FrontendEvents& out);
  void OpenController(int deviceIndex);
  void CloseController(SDL_JoystickID id, engine::InputFeed& feed, FrontendEvents& out);
  void UpdateStick(Pad& pad, int stick, engine::InputFeed& feed, FrontendEvents& out);

  void UpdateActive(engine::InputFeed& feed, FrontendEvents& out);

  platform::Logger* log_;
  bool tv_;
  bool focused_ = true, minimized_ = false, active_ = true;
  int winW_ = 1280, winH_ = 720;
  std::unordered_map<std::string, int> holds_;  // all devices together
  std::map<SDL_Scancode, std::array<const char*, 2>> keysDown_;
  std::unordered_map<SDL_JoystickID, Pad> pads_;
  SDL_FingerID primaryFinger_ = 0;
  bool fingerDown_ = false;
};

}  // namespace ir::frontend
