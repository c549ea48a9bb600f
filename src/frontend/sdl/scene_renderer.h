#pragma once
// Draws an engine scene with an SDL renderer (a window's, or the software
// renderer of an offscreen surface): the edges in the fill colour, the 16:9
// view in the camera's background colour, the world's sprites and particles
// through the main camera, then every canvas with its images, texts, sprites
// and particles. Untextured geometry is batched into few SDL_RenderGeometry
// calls; polygon triangulations are kept per piece of art.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "frontend/sdl/geometry.h"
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

class SceneRenderer {
public:
  SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontDir, platform::Logger& log);

  // Draws a frame into an output of outW x outH pixels (the caller presents).
  void Render(const engine::Scene* scene, int outW, int outH, engine::Color fill);

  // The 16:9 view of the last frame, in output pixels.
  const Viewport& viewport() const { return view_; }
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
  void DrawParticles(const engine::ParticleSystem& ps, const engine::Matrix2D& spaceToPixel);
  void DrawImage(const engine::Image& image, float alpha);
  void DrawText(const engine::Text& text, float alpha);

  void AddTriangle(const ColoredPoint& a, const ColoredPoint& b, const ColoredPoint& c);
  void AddFan(const std::vector<ColoredPoint>& pixelPolygon);
  void AddOutline(const std::vector<engine::Vector2>& pixelPoints, float widthPx, engine::Color color);
  void Flush();

  SDL_Renderer* renderer_;
  platform::Logger* log_;
  TextRenderer text_;
  Viewport view_;
  engine::Matrix2D canvasToPixel_;
  float pxPerCanvasUnit_ = 1;
  std::unordered_map<const engine::VectorArt*, ArtCache> art_;
  std::unordered_map<const engine::Image*, engine::Color> buttonTints_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace ir::frontend
