#pragma once
// Draws an engine scene with an SDL renderer (a window's, or the software
// renderer of an offscreen surface): the edges in the fill colour, the 16:9
// view in the camera's background colour, the world's sprites and particles
// through the main camera, then every canvas with its images, texts, sprites
// and particles. A frame is first recorded as a list of draws (each
// polygon's fill, its outline, a particle system, a text) into one vertex
// buffer kept from frame to frame; draws hidden under a later opaque
// rectangle or outside the view are then dropped, and the rest go out in
// painter's order, consecutive geometry in one SDL_RenderGeometry call
// (blending switched off for runs that are wholly opaque). On an output that
// keeps its pixels between frames only the rectangles whose pixels changed
// are drawn again. Polygon triangulations are kept per piece of art.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "frontend/sdl/damage_tracker.h"
#include "frontend/sdl/geometry.h"
#include "frontend/sdl/occlusion.h"
#include "frontend/sdl/text_renderer.h"

namespace ir::platform {
class Logger;
}

namespace ir::engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class Text;
struct VectorArt;
struct VectorPolygon;
}  // namespace ir::engine

namespace ir::frontend {

// What the last frame cost the renderer (for tests and benchmarks).
struct RenderStats {
  int geometryCalls = 0;  // SDL_RenderGeometry calls
  int textDraws = 0;      // texts drawn
  int drawsCulled = 0;    // draws dropped as hidden or outside the view
  int drawsKept = 0;      // draws that went out
  int trianglesDrawn = 0;
  bool fullRedraw = false;      // the whole view was drawn
  long long damagedPixels = 0;  // pixels of the view drawn again
};

class SceneRenderer {
public:
  SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontDir, platform::Logger& log);

  // Draws a frame into an output of outW x outH pixels (the caller presents).
  void Render(const engine::Scene* scene, int outW, int outH, engine::Color fill);

  // The output keeps its pixels from one presented frame to the next (the
  // window's renderer was tested for it): from then on only the rectangles
  // whose pixels changed are drawn, and the whole view at least every
  // kWholeFrameEvery frames.
  void SetRetainedOutput(bool keepsPixels);
  // The output's pixels were lost (resized, exposed): draw the next frame whole.
  void InvalidateRetained();

  // The whole view is drawn at least this often (30 s at 30 fps) while the
  // output is retained, in case the driver lost it unannounced.
  static constexpr int kWholeFrameEvery = 900;
  static constexpr size_t kMaxDamageRects = 6;
  // How many frames a source's recorded art outlives its last draw.
  static constexpr uint64_t kRecordedArtSweep = 300;

  // The 16:9 view of the last frame, in output pixels.
  const Viewport& viewport() const { return view_; }
  const RenderStats& stats() const { return stats_; }
  TextRenderer& text() { return text_; }

private:
  struct ArtCache {
    std::weak_ptr<const engine::VectorArt> owner;
    std::vector<std::vector<int>> triangles;  // per polygon
  };
  struct WorldItem {
    int sortingOrder;
    float z;
    int seq;
    const engine::SpriteRenderer* sprite;
    const engine::ParticleSystem* particles;
  };

  const ArtCache& Triangles(const std::shared_ptr<const engine::VectorArt>& art);
  void CollectWorld(const engine::GameObject& object, std::vector<WorldItem>& items,
                    std::vector<const engine::GameObject*>& canvases, int& seq);
  void DrawCanvasTree(const engine::GameObject& object);
  void DrawArt(const std::shared_ptr<const engine::VectorArt>& art, const engine::Matrix2D& toPixel,
               engine::Color tint);
  void RecordArt(const std::shared_ptr<const engine::VectorArt>& art, const engine::Matrix2D& toPixel,
                 engine::Color tint);
  void DrawParticles(const engine::ParticleSystem& ps, const engine::Matrix2D& spaceToPixel);
  void DrawImage(const engine::Image& image, float alpha);
  void DrawText(const engine::Text& text, float alpha);

  // One recorded draw: a range of indices_ or a text.
  struct DrawOp {
    const engine::Text* text = nullptr;  // null: geometry
    uint64_t key = 0, signature = 0;     // see DamageTracker
    int firstIndex = 0, indexCount = 0;
    PixelBox box;
    bool opaque = true;     // every vertex fully opaque
    bool occluder = false;  // opaque and an axis-aligned rectangle
    bool visible = true;
    bool inRegion = false;  // reaches the damaged rectangle being drawn
    SDL_FRect textRect{};
    float textScale = 0, textAlpha = 0;
  };

  // The draws one source (a sprite, an image) recorded for its art, reused
  // while the art, the mapping to pixels, the tint and the source's part
  // numbers are the same as when they were recorded (most of a frame's
  // sprites stand still). Indices count from the first vertex, draws'
  // first indices from the first index.
  struct RecordedArt {
    std::weak_ptr<const engine::VectorArt> owner;
    const engine::VectorArt* art = nullptr;
    engine::Matrix2D toPixel;
    engine::Color tint;
    uint64_t firstPart = 0, parts = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawOp> ops;
    uint64_t lastUsed = 0;  // frame number
  };

  // Appends the draws of `recorded` when it holds this art at this place; false when it does not.
  bool ReplayArt(RecordedArt& recorded, const engine::VectorArt* art, const engine::Matrix2D& toPixel,
                 engine::Color tint);

  // Geometry recorded between BeginOp and EndOp is one draw;
  // `occluderCandidate`: it may be an opaque axis-aligned rectangle that
  // hides what lies under it.
  void BeginOp();
  void EndOp(bool occluderCandidate = false);
  void AddFan(const std::vector<ColoredPoint>& poly);                                            // in pixels
  void AddOutline(const std::vector<engine::Vector2>& pts, float widthPx, engine::Color color);  // in pixels
  // Render's passes: reset the frame's buffers; record the draws (Record,
  // CullHidden); choose between the damaged rectangles and the whole view;
  // draw.
  void BeginFrame(int outW, int outH);
  struct OutputState;
  bool ChoosePartialRedraw(const OutputState& state, const PixelClip& viewClip);
  void DrawDamaged();
  void DrawWhole(const SDL_Rect& clip, SDL_Color fill, SDL_Color background, bool edges);
  void Record(const engine::Scene& scene, const engine::Camera* camera);
  void SetSource(const void* source);
  uint64_t NextKey();
  void CullHidden(const PixelClip& clip);
  // Sends the visible draws in order; with `region`, only those that reach it.
  void Emit(const PixelClip* region);
  void Flush();

  SDL_Renderer* renderer_;
  platform::Logger* log_;
  TextRenderer text_;
  Viewport view_;
  engine::Matrix2D canvasToPixel_;
  float pxPerCanvasUnit_ = 1;
  std::unordered_map<const engine::VectorArt*, ArtCache> art_;
  std::unordered_map<const void*, RecordedArt> recordedArt_;  // by source
  uint64_t frame_ = 0;
  std::unordered_map<const engine::Image*, engine::Color> buttonTints_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<DrawOp> ops_;
  int opFirstVertex_ = 0, opFirstIndex_ = 0;
  // The indices of the run being batched, and its blend mode.
  std::vector<int> batch_;
  bool batchOpaque_ = false;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  // Scratch kept between frames so a frame allocates nothing once warm.
  std::vector<engine::Vector2> points_;
  std::vector<ColoredPoint> disc_;
  std::array<engine::Vector2, 8> discCorners_{};  // a particle's disc, unit radius
  std::vector<WorldItem> items_;
  std::vector<const engine::GameObject*> canvases_;
  std::vector<std::pair<int, const engine::GameObject*>> orderedCanvases_;
  RenderStats stats_;

  // What the retained output depends on besides the draws.
  struct OutputState {
    int w = 0, h = 0;
    Uint8 fr = 0, fg = 0, fb = 0, br = 0, bgc = 0, bb = 0;
    bool operator==(const OutputState&) const = default;
  };
  const void* source_ = nullptr;
  uint64_t sourcePart_ = 0;
  bool retained_ = false;
  SDL_Color background_{0, 0, 0, 255};  // the camera's, this frame
  int framesSinceWhole_ = 0;
  OutputState lastState_;
  DamageTracker damage_;
  std::vector<DrawRecord> records_;
  std::vector<PixelBox> damageBoxes_;
  std::vector<PixelClip> damageRects_;
};

}  // namespace ir::frontend
