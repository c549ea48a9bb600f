// The headless frontend: no window, no audio device, no input devices. With
// SDL in the build it draws through the same SceneRenderer as the window,
// into an offscreen surface with SDL's software renderer (no video driver is
// started), so screenshots work without a display. A build without SDL (the
// frontend option off) gets a frontend that draws nothing.
#include <fmt/format.h>

#include "frontend/frontend.h"
#include "frontend/headless/png_io.h"
#include "platform/log.h"

#if __has_include(<SDL.h>)
#define IR_FRONTEND_HAS_SDL 1
#include <SDL.h>

#include "frontend/sdl/debug_overlay_renderer.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/sdl_capture.h"
#endif

namespace ir::frontend {

namespace {

// The parts every headless frontend shares: no devices, no pacing.
class HeadlessBase : public Frontend {
public:
  void PollEvents(engine::InputFeed&, FrontendEvents&) override {}
  void AttachMixer(engine::Mixer*) override {}
  void FrameRatePacing(int) override {}
  bool isFullscreen() const override { return false; }
  bool hasAudio() const override { return false; }
  void SetFillColor(engine::Color color) override { fill_ = color; }

protected:
  engine::Color fill_ = engine::Color::black();
};

#ifdef IR_FRONTEND_HAS_SDL

// Offscreen software rendering into an RGBA surface.
class HeadlessFrontend final : public HeadlessBase {
public:
  HeadlessFrontend(SDL_Surface* surface, SDL_Renderer* renderer, const FrontendOptions& options, platform::Logger& log)
      : surface_(surface), renderer_(renderer), scene_(renderer, options.fontDir, log), overlay_(options.fontDir) {}
  ~HeadlessFrontend() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  void Render(const engine::Scene* scene) override {
    scene_.Render(scene, surface_->w, surface_->h, fill_);
    rendered_ = true;
  }
  void DrawDebugOverlay(const DebugOverlay& overlay) override {
    if (!rendered_) return;
    overlay_.Draw(renderer_, overlay, surface_->w, surface_->h);
    scene_.InvalidateRetained();
  }
  void Present() override {}
  std::string SaveScreenshot(const std::filesystem::path& path) override {
    if (!rendered_) return "screenshot " + path.string() + ": no frame has been drawn yet";
    RgbaImage image;
    if (std::string error = CaptureRenderer(renderer_, surface_->w, surface_->h, image); !error.empty())
      return "screenshot " + path.string() + ": " + error;
    return WritePng(path, image);
  }
  int outputWidth() const override { return surface_->w; }
  int outputHeight() const override { return surface_->h; }

private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  SceneRenderer scene_;
  DebugOverlayRenderer overlay_;
  bool rendered_ = false;
};

#else

// Draws nothing: the build has no renderer.
class NullFrontend final : public HeadlessBase {
public:
  NullFrontend(int w, int h) : w_(w), h_(h) {}
  void Render(const engine::Scene*) override {}
  void Present() override {}
  std::string SaveScreenshot(const std::filesystem::path& path) override {
    return "screenshot " + path.string() + ": this build has no renderer (built without the SDL frontend)";
  }
  int outputWidth() const override { return w_; }
  int outputHeight() const override { return h_; }

private:
  int w_, h_;
};

#endif

}  // namespace

std::unique_ptr<Frontend> CreateHeadlessFrontend(const FrontendOptions& options, platform::Logger& log) {
  const int w = options.width > 0 ? options.width : 1280;
  const int h = options.height > 0 ? options.height : 720;
  if (w > 16384 || h > 16384) {
    log.Error(fmt::format("frontend: headless picture size {} x {} is too large (at most 16384 x 16384)", w, h));
    return nullptr;
  }
#ifdef IR_FRONTEND_HAS_SDL
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log.Error(fmt::format("frontend: no offscreen picture of {} x {}: {}", w, h, SDL_GetError()));
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log.Error(fmt::format("frontend: no software renderer: {}", SDL_GetError()));
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<HeadlessFrontend>(surface, renderer, options, log);
#else
  return std::make_unique<NullFrontend>(w, h);
#endif
}

#ifndef IR_FRONTEND_HAS_SDL
std::unique_ptr<Frontend> CreateSdlFrontend(const FrontendOptions&, platform::Logger& log) {
  log.Error("frontend: this build has no window (built without the SDL frontend); use --headless");
  return nullptr;
}

std::unique_ptr<WindowPreparation> PrepareWindow() { return nullptr; }
#endif

}  // namespace ir::frontend
