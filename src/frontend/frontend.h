#pragma once
// The app's way into the frontend: a window that shows the engine's scene,
// plays the engine's mixer and feeds the devices into the engine's input
// queue, or its headless twin that draws the same picture into an offscreen
// software target and reads no devices. Nothing in this header includes SDL,
// so the app stays free of it.
//
// One frame of the app's loop:
//   FrontendEvents ev;
//   frontend->PollEvents(engine.inputFeed(), ev);   // input of this frame
//   if (ev.quit) break;
//   engine.Frame();
//   frontend->Render(engine.activeScene());
//   if (screenshotDue) frontend->SaveScreenshot(path);  // before Present
//   frontend->Present();
//   frontend->FrameRatePacing(engine.time().targetFrameRate());
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input_system.h"
#include "engine/math.h"
#include "frontend/debug_overlay.h"

namespace ir::platform {
class Clipboard;
class Logger;
}  // namespace ir::platform

namespace ir::engine {
class Mixer;
class Scene;
}  // namespace ir::engine

namespace ir::frontend {

struct FrontendOptions {
  // No window, no audio device, no input devices (CreateHeadlessFrontend).
  bool headless = false;
  // Start in fullscreen for this launch (--fullscreen); otherwise the
  // remembered choice in window.json decides.
  bool fullscreen = false;
  // TV mode (--tv): arrow keys and Enter also arrive as the TV remote's
  // d-pad and select, as a remote's keys do on a TV device.
  bool tv = false;
  // Window size in screen coordinates; 0 = the remembered size, else a 16:9
  // size that fits the display. Headless: the offscreen target (1280 x 720
  // when 0).
  int width = 0, height = 0;
  // Where window.json (size, fullscreen) and F12 screenshots go; empty =
  // nothing remembered, F12 writes to the working folder.
  std::filesystem::path dataDir;
  // Present with vsync when the renderer offers it.
  bool vsync = true;
  // Window title.
  std::string title = "Iron Rampart";
  // Regular, bold, italic and bold-italic faces (DejaVu Sans by default).
  std::filesystem::path fontDir = "/usr/share/fonts/truetype/dejavu";
};

// What PollEvents saw, for the app. Input has already been fed to the
// engine's InputFeed (including the focus change, which the engine turns into
// OnApplicationFocus); `inputs` is a copy of what was fed, for the trace.
struct FrontendEvents {
  // Window closed, or SIGINT/SIGTERM: the app should end after this frame.
  bool quit = false;
  // The last focus change of this poll, if any.
  std::optional<bool> focus;
  // F12 was pressed; the frontend writes the screenshot itself at the next
  // Present and logs the path.
  bool screenshotKey = false;
  // F3 was pressed: the app turns the navigation debug overlay on or off.
  bool debugOverlayKey = false;
  // Every event fed into the InputFeed by this poll, in order.
  std::vector<engine::InputEvent> inputs;

  void Clear() { *this = FrontendEvents{}; }
};

// The window (or the headless target). Every call comes from the main thread.
class Frontend {
public:
  virtual ~Frontend() = default;

  // Drains the platform's event queue: devices -> `feed` (press and release
  // both fed, so a tap between two frames still counts once), window events
  // -> `out`. Appends to `out`; headless: nothing happens.
  virtual void PollEvents(engine::InputFeed& feed, FrontendEvents& out) = 0;

  // Draws the scene: the world through its main camera and its canvases on
  // the 1280 x 720 canvas, in a 16:9 view letterboxed into the output with
  // the fill colour at the edges. A null scene draws only the fill colour.
  virtual void Render(const engine::Scene* scene) = 0;
  // The colour of the edges outside the 16:9 view (the castle's colour).
  virtual void SetFillColor(engine::Color color) = 0;

  // Draws the navigation debug overlay over the frame drawn by Render (call
  // it before SaveScreenshot and Present). The next frame is drawn whole.
  // Frontends without a renderer ignore it.
  virtual void DrawDebugOverlay(const DebugOverlay&) {}

  // Shows the frame drawn by Render (and writes a pending F12 screenshot).
  virtual void Present() = 0;

  // Writes the frame drawn by the last Render as a PNG; call it between
  // Render and Present. Returns an error text, empty on success.
  virtual std::string SaveScreenshot(const std::filesystem::path& path) = 0;

  // The mixer the audio device pulls; nullptr detaches. Headless: ignored.
  virtual void AttachMixer(engine::Mixer* mixer) = 0;

  // Sleeps until the next frame of `targetFps` is due (<= 0: no pacing,
  // vsync alone). Never busy-waits. Headless: returns at once.
  virtual void FrameRatePacing(int targetFps) = 0;

  // Output size in pixels (the drawable size on HiDPI displays).
  virtual int outputWidth() const = 0;
  virtual int outputHeight() const = 0;
  virtual bool isFullscreen() const = 0;
  // Whether an audio device is open (false: the game plays silent).
  virtual bool hasAudio() const = 0;

  // The system clipboard of the window; null when there is none (headless).
  virtual platform::Clipboard* clipboard() { return nullptr; }
};

// The SDL window with audio and input devices. nullptr (and an error logged)
// when no window can be made, e.g. no display.
std::unique_ptr<Frontend> CreateSdlFrontend(const FrontendOptions& options, platform::Logger& log);

// The window's start, begun before the game is made (call it while the
// process has no other threads: it may set the environment):
// - the graphics libraries (the GL dispatch library, the GL vendor's library
//   and its driver) load on a worker thread. With a software GL that loading
//   is the largest part of opening the window's renderer; begun first, it
//   runs beside the game's creation instead of after it;
// - Mesa's software rasteriser (llvmpipe) gets kRasterThreads threads
//   unless LP_NUM_THREADS says otherwise. By default it starts one per core
//   and wakes them all for every frame; a frame that redraws only what
//   changed has far less work than that, and on a many-core machine the
//   wake-ups cost more CPU than the pixels (docs/frontend.md, "Frame cost").
// Keep the handle until the frontend is gone: its destructor waits for the
// worker. Nothing to do (nullptr) in builds without the window.
class WindowPreparation {
public:
  static constexpr int kRasterThreads = 4;
  virtual ~WindowPreparation() = default;
};
std::unique_ptr<WindowPreparation> PrepareWindow();
// PrepareWindow's two halves, for a caller that runs the loading on a worker
// of its own (the desktop executable, which loads the frontend itself there
// first): the rasteriser's thread count (on the main thread, before any
// worker starts) and the libraries' loading on the calling thread (the
// result keeps them loaded).
inline void ChooseRasterThreads() {
  // Read when the driver makes its screen (the renderer's creation). A value
  // the user set wins.
  setenv("LP_NUM_THREADS", std::to_string(WindowPreparation::kRasterThreads).c_str(), /*overwrite=*/0);
}
std::unique_ptr<WindowPreparation> LoadGraphicsLibrariesHere();

// No devices; draws with SDL's software renderer into an offscreen surface so
// screenshots work without a display. Rendering costs CPU: call Render only
// for frames that will be saved.
std::unique_ptr<Frontend> CreateHeadlessFrontend(const FrontendOptions& options, platform::Logger& log);

}  // namespace ir::frontend
