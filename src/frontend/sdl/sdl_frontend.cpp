// The window frontend: an SDL window with an accelerated renderer (the
// software one when no other works), the audio device and the input devices.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "frontend/web/page_bridge.h"
#endif

#include "frontend/frontend.h"
#include "frontend/headless/png_io.h"
#include "frontend/sdl/audio_output.h"
#include "frontend/sdl/debug_overlay_renderer.h"
#include "frontend/sdl/input_router.h"
#include "frontend/sdl/leak_check_libraries.h"
#include "frontend/sdl/retained_output_probe.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/sdl_capture.h"
#include "frontend/sdl/sdl_clipboard.h"
#include "frontend/sdl/window_settings.h"
#include "platform/log.h"

namespace ir::frontend {

namespace {

// Used for the start, the failure paths and the destructor alike: SDL counts starts per subsystem,
// so each successful start needs one quit with the same flags.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// The first free screenshots/screenshot-NNNN.png below `dir`.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir) {
  const auto folder = dir.empty() ? std::filesystem::path("screenshots") : dir / "screenshots";
  std::error_code ec;
  // With 0001 and 0002 on disk the result is screenshot-0003.png; a gap left by a deleted file is
  // filled first.
  for (int i = 1; i < 100000; ++i) {
    auto p = folder / fmt::format("screenshot-{:04}.png", i);
    // The error_code overload does not throw. A check that fails returns false, so the search ends
    // with that path.
    if (!std::filesystem::exists(p, ec)) return p;
  }
  return folder / "screenshot.png";
}

// Does the work of one window but does not own it: window_ and renderer_ are destroyed by
// OwningSdlFrontend after this object. A frame goes through PollEvents, Render, optionally
// DrawDebugOverlay, then Present. rendered_ ties these together: Render sets it once there is a
// picture, Present clears it, and the overlay and screenshots work only in between.
class SdlFrontend final : public Frontend {
public:
  SdlFrontend(const FrontendOptions& options, platform::Logger& log, SDL_Window* window, SDL_Renderer* renderer,
              WindowSettings settings)
      : options_(options),
        log_(&log),
        window_(window),
        renderer_(renderer),
        settings_(settings),
        scene_(renderer, options.fontDir, log),
        audio_(log),
        input_(log, options.tv) {
    // This size is in window units, as SDL's mouse events are. With high-DPI output it can be
    // smaller than the pixel size that Render asks the renderer for.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input_.SetWindowSize(w, h);
    input_.OpenAttachedControllers();
    // Pacing counts from here, so at 50 fps the first frame is due 20 ms after construction.
    nextFrame_ = std::chrono::steady_clock::now();
  }

  ~SdlFrontend() override {
    SaveSettings();
    // Lets go of the mixer, which this class holds no ownership of, before the members are torn
    // down.
    audio_.Attach(nullptr);
  }

  // Empties SDL's queue in one call. The function keys for fullscreen, overlay and screenshot are
  // taken out here on key down; what is left over goes to input_.
  void PollEvents(engine::InputFeed& feed, FrontendEvents& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e.window, feed, out); break;
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED: audio_.HandleDeviceEvent(e.adevice); break;
        case SDL_KEYDOWN:
          if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
            // A held key sends repeated key downs; without this test the window would flip between
            // the two modes until F11 is released.
            if (!e.key.repeat) ToggleFullscreen();
            break;
          }
          if (e.key.keysym.scancode == SDL_SCANCODE_F3) {
            if (!e.key.repeat) out.debugOverlayKey = true;
            break;
          }
          if (e.key.keysym.scancode == SDL_SCANCODE_F12) {
            if (!e.key.repeat) {
              // Only noted here, because the picture to save does not exist until the coming
              // Render; Present writes it.
              screenshotPending_ = true;
              out.screenshotKey = true;
            }
            break;
          }
          input_.Handle(e, feed, out);
          break;
        default: input_.Handle(e, feed, out); break;
      }
    }
#if defined(__EMSCRIPTEN__)
    // The page's pause and resume (the message bridge) count as the focus.
    while (std::optional<bool> focus = web::TakeFocusRequest()) input_.WindowFocus(*focus, feed, out);
#endif
  }

  void Render(const engine::Scene* scene) override {
    int w = 0, h = 0;
    // An output without pixels skips the frame and leaves rendered_ unset, so a pending screenshot
    // waits for a later frame. outW_ and outH_ keep the last drawn size.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    outW_ = w;
    outH_ = h;
    scene_.Render(scene, w, h, fill_);
    rendered_ = true;
  }

  void SetFillColor(engine::Color color) override { fill_ = color; }

  void DrawDebugOverlay(const DebugOverlay& overlay) override {
    if (!rendered_) return;
    overlay_.Draw(renderer_, overlay, outW_, outH_);
    // The overlay is painted over the scene without the scene renderer's knowledge. If only
    // changed rectangles were redrawn next time, old overlay pixels would remain, so the next
    // frame is drawn whole.
    scene_.InvalidateRetained();
  }

  void Present() override {
    // Must come before SDL_RenderPresent: afterwards the back buffer's content is no longer
    // defined.
    if (screenshotPending_ && rendered_) {
      // Cleared before saving, so a write that fails is logged once and not tried again on each
      // following frame.
      screenshotPending_ = false;
      const auto path = NextScreenshotPath(options_.dataDir);
      const std::string error = SaveScreenshot(path);
      if (error.empty())
        log_->Info(fmt::format("frontend: screenshot written to {}", path.string()));
      else
        log_->Error(fmt::format("frontend: {}", error));
    }
    // Redrawing only what changed needs a back buffer that survives Present;
    // the frames after the first find out (drawn whole until then). The
    // first is left alone: it is the one a starting player waits for.
#if defined(__EMSCRIPTEN__)
    // A page's canvas is cleared after the browser shows it, which a probe
    // right after Present cannot see: every frame is drawn whole.
    SDL_RenderPresent(renderer_);
    ++presented_;
    rendered_ = false;
#else
    if (rendered_ && presented_ > 0) probe_.BeforePresent(renderer_);
    SDL_RenderPresent(renderer_);
    ++presented_;
    rendered_ = false;
    // An empty result means the probe has no answer yet and leaves the scene renderer's mode as it
    // is.
    if (const std::optional<bool> kept = probe_.AfterPresent(renderer_)) {
      scene_.SetRetainedOutput(*kept);
      log_->Info(*kept ? "frontend: the window keeps its picture between frames; only what changes is drawn again"
                       : "frontend: the window does not keep its picture between frames; every frame is drawn whole");
    }
#endif
  }

  std::string SaveScreenshot(const std::filesystem::path& path) override {
    // Callers must save between Render and Present; outside that span there is no dependable
    // picture to read, and the error text says so.
    if (!rendered_) return "screenshot " + path.string() + ": no frame drawn since the last Present";
    RgbaImage image;
    if (std::string error = CaptureRenderer(renderer_, outW_, outH_, image); !error.empty())
      return "screenshot " + path.string() + ": " + error;
    return WritePng(path, image);
  }

  void AttachMixer(engine::Mixer* mixer) override { audio_.Attach(mixer); }

  // Call once per frame: each call with a positive target moves the due time on by one period, so
  // extra calls would slow the loop down.
  void FrameRatePacing(int targetFps) override {
    using clock = std::chrono::steady_clock;
    const auto now = clock::now();
    const clock::time_point due = NextFrameDue(targetFps, now);
#if defined(__EMSCRIPTEN__)
    // The page's frame callback calls each frame when the browser draws;
    // waiting here would only hold the page up.
    (void)due;
#else
    if (due > now) std::this_thread::sleep_until(due);
#endif
  }

  // When the next frame of `targetFps` is due (now when there is no target
  // or the loop fell far behind).
  std::chrono::steady_clock::time_point NextFrameDue(int targetFps, std::chrono::steady_clock::time_point now) {
    using clock = std::chrono::steady_clock;
    // Keeping nextFrame_ at now means that a target set later counts from the latest frame and not
    // from an old moment.
    if (targetFps <= 0) {
      nextFrame_ = now;
      return now;
    }
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    // Adding to the previous due time, not to now, keeps late wake-ups from piling up. At 50 fps
    // (20 ms), a frame that took 15 ms waits 5 ms. One that took 30 ms is 10 ms late: it does not
    // wait, and the next is still due at 40 ms. One that took 100 ms is more than a period behind,
    // so counting restarts at 100 ms.
    nextFrame_ += period;
    if (nextFrame_ < now - period) nextFrame_ = now;  // far behind (a stall): start counting again
    return nextFrame_;
  }

  int outputWidth() const override { return outW_; }
  int outputHeight() const override { return outH_; }
  bool isFullscreen() const override {
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one of them shared with
    // SDL_WINDOW_FULLSCREEN. A plain non-zero test would also accept that other mode, so both bits
    // are compared.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  bool hasAudio() const override { return audio_.isOpen(); }

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

private:
  void HandleWindowEvent(const SDL_WindowEvent& w, engine::InputFeed& feed, FrontendEvents& out) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: input_.WindowFocus(true, feed, out); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: input_.WindowFocus(false, feed, out); break;
      case SDL_WINDOWEVENT_MINIMIZED: input_.WindowMinimized(true, feed, out); break;
      // Maximizing can also bring a window back from the minimized state, so both events end it.
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        input_.WindowMinimized(false, feed, out);
        scene_.InvalidateRetained();
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED: scene_.InvalidateRetained(); break;
      // Sent for size changes by the user and by the program alike, which makes it the one place
      // where the input mapping and the remembered size are updated.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        scene_.InvalidateRetained();
        input_.SetWindowSize(w.data1, w.data2);
        // The size of a fullscreen window is the display's. Storing it would lose the windowed
        // size to return to at the next launch.
        if (!isFullscreen()) {
          settings_.width = w.data1;
          settings_.height = w.data2;
        }
        break;
      case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
      default: break;
    }
  }

  void ToggleFullscreen() {
    // Asks the window itself, not settings_: a launch with the fullscreen option can be fullscreen
    // while settings_.fullscreen is false.
    const bool to = !isFullscreen();
    if (SDL_SetWindowFullscreen(window_, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      log_->Warning(fmt::format("frontend: switching fullscreen failed: {}", SDL_GetError()));
      return;
    }
    // Reached only after SDL made the switch, so a failed one is not remembered.
    settings_.fullscreen = to;
    SaveSettings();
  }

  void SaveSettings() {
    // Without a data directory nothing is remembered. A failed save is only a warning, as play can
    // go on.
    if (options_.dataDir.empty()) return;
    if (std::string error = settings_.Save(options_.dataDir / "window.json"); !error.empty()) log_->Warning(error);
  }

  FrontendOptions options_;
  platform::Logger* log_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  WindowSettings settings_;
  SceneRenderer scene_;
  // Reads options_ while the members are being built, so options_ has to stay declared above it.
  DebugOverlayRenderer overlay_{options_.fontDir};
  AudioOutput audio_;
  InputRouter input_;
  RetainedOutputProbe probe_;
  long long presented_ = 0;
  engine::Color fill_ = engine::Color::black();
  // Pixel size of the last drawn frame, 0 until the first one; screenshots and the overlay use it.
  int outW_ = 0, outH_ = 0;
  bool rendered_ = false;
  bool screenshotPending_ = false;
  std::chrono::steady_clock::time_point nextFrame_;
};

// Owns SDL's start and the window, and outlives the frontend's members (the
// renderer's textures and the controllers go before the window and SDL).
class OwningSdlFrontend final : public Frontend {
public:
  OwningSdlFrontend(SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<SdlFrontend> inner)
      : window_(window), renderer_(renderer), inner_(std::move(inner)) {}
  ~OwningSdlFrontend() override {
    // Members are normally destroyed after this body has run. Without the explicit reset, the
    // inner object would release its textures and controllers after the renderer and SDL were
    // gone.
    inner_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
  }
  void PollEvents(engine::InputFeed& feed, FrontendEvents& out) override { inner_->PollEvents(feed, out); }
  void Render(const engine::Scene* scene) override { inner_->Render(scene); }
  void SetFillColor(engine::Color color) override { inner_->SetFillColor(color); }
  void DrawDebugOverlay(const DebugOverlay& overlay) override { inner_->DrawDebugOverlay(overlay); }
  void Present() override { inner_->Present(); }
  std::string SaveScreenshot(const std::filesystem::path& path) override { return inner_->SaveScreenshot(path); }
  void AttachMixer(engine::Mixer* mixer) override { inner_->AttachMixer(mixer); }
  void FrameRatePacing(int fps) override { inner_->FrameRatePacing(fps); }
  int outputWidth() const override { return inner_->outputWidth(); }
  int outputHeight() const override { return inner_->outputHeight(); }
  bool isFullscreen() const override { return inner_->isFullscreen(); }
  bool hasAudio() const override { return inner_->hasAudio(); }
  // Points at a member, so it is valid only as long as this object lives.
  platform::Clipboard* clipboard() override { return &clipboard_; }

private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlFrontend> inner_;
  SdlClipboard clipboard_;
};

}  // namespace

// Returns null after logging when SDL, the window or both renderers fail. Each failure path undoes
// the steps before it in reverse order, since no owner exists until the last line.
std::unique_ptr<Frontend> CreateSdlFrontend(const FrontendOptions& options, platform::Logger& log) {
  if (options.headless) return CreateHeadlessFrontend(options, log);
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    log.Error(fmt::format("frontend: no window: SDL did not start ({})", SDL_GetError()));
    return nullptr;
  }
  WindowSettings settings;
  if (!options.dataDir.empty()) settings = WindowSettings::Load(options.dataDir / "window.json", log);

  int w = options.width, h = options.height;
  // The options count only as a pair: 1280 x 0 is discarded whole, and both numbers come from the
  // settings.
  if (w <= 0 || h <= 0) {
    w = settings.width;
    h = settings.height;
  }
  SDL_Rect usable{};
  const bool haveDisplay = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  if (w <= 0 || h <= 0) {
    // Zeros tell FitWindowSize that the display's size is unknown. The branch below also covers a
    // size from the options: 1920 x 1080 on a usable area of 1366 x 728 is fitted again.
    FitWindowSize(haveDisplay ? usable.w : 0, haveDisplay ? usable.h : 0, w, h);
  } else if (haveDisplay && (w > usable.w || h > usable.h)) {
    // A remembered size from a larger display: fit this one.
    FitWindowSize(usable.w, usable.h, w, h);
  }
  const bool fullscreen = options.fullscreen || settings.fullscreen;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    log.Error(fmt::format("frontend: the window could not be opened: {}", SDL_GetError()));
    SDL_QuitSubSystem(kSubsystems);
    return nullptr;
  }
  // The multiplication runs first: a minimum of 640 would give 360, while 9 / 16 on its own is 0
  // in integers.
  SDL_SetWindowMinimumSize(window, WindowSettings::kMinSize, WindowSettings::kMinSize * 9 / 16);
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
  if (!renderer) {
    log.Warning(fmt::format("frontend: no accelerated renderer ({}); drawing in software", SDL_GetError()));
    // Asks for software drawing without the vsync flag, so here the frame rate rests on
    // FrameRatePacing.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    log.Error(fmt::format("frontend: no renderer for the window: {}", SDL_GetError()));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(kSubsystems);
    return nullptr;
  }
  // Zeroed so that a failed query still logs "?" for the name. The vsync shown is what the
  // renderer reports, not what was requested.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  log.Info(fmt::format("frontend: window {} x {}{}, renderer {}{}", w, h, fullscreen ? " fullscreen" : "",
                       info.name ? info.name : "?", (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : ""));
  // In fullscreen the remembered windowed size stays as loaded.
  if (!fullscreen) {
    settings.width = w;
    settings.height = h;
  }
  // --fullscreen holds for this launch; the remembered choice changes with F11 only.
  auto inner = std::make_unique<SdlFrontend>(options, log, window, renderer, settings);
  // The renderer's and the audio device's libraries are loaded by now.
  if (std::size_t kept = KeepLoadedLibrariesForLeakCheck())
    log.Debug(fmt::format("frontend: leak check: {} loaded libraries stay loaded until the end", kept));
  // From here the returned object owns the window, the renderer and SDL's start.
  return std::make_unique<OwningSdlFrontend>(window, renderer, std::move(inner));
}

}  // namespace ir::frontend
