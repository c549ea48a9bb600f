#include "frontend/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "platform/log.h"

namespace ir::frontend {

using engine::Color;
using engine::Matrix2D;
using engine::Vector2;

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

float LinearScale(const Matrix2D& m) { return std::sqrt(std::fabs(m.Determinant())); }

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// World -> canvas as an affine matrix, read off the camera's own mapping.
Matrix2D WorldToCanvasMatrix(const engine::Camera& camera) {
  const Vector2 o = camera.WorldToCanvas({0, 0});
  const Vector2 ex = camera.WorldToCanvas({1, 0}) - o;
  const Vector2 ey = camera.WorldToCanvas({0, 1}) - o;
  Matrix2D m;
  m.a = ex.x;
  m.b = ex.y;
  m.c = ey.x;
  m.d = ey.y;
  m.tx = o.x;
  m.ty = o.y;
  return m;
}

template <typename T>
const T* EnabledComponent(const engine::GameObject& object) {
  for (const auto& c : object.components())
    if (auto* t = dynamic_cast<const T*>(c.get()); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontDir, platform::Logger& log)
    : renderer_(renderer), log_(&log), text_(renderer, fontDir, log) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

const SceneRenderer::ArtCache& SceneRenderer::Triangles(const std::shared_ptr<const engine::VectorArt>& art) {
  auto it = art_.find(art.get());
  if (it != art_.end() && !it->second.owner.expired()) return it->second;
  if (art_.size() > 4096) {
    // Drop the entries of art that no longer exists.
    for (auto e = art_.begin(); e != art_.end();) e = e->second.owner.expired() ? art_.erase(e) : std::next(e);
  }
  ArtCache cache;
  cache.owner = art;
  cache.triangles.reserve(art->polygons.size());
  for (const auto& poly : art->polygons) cache.triangles.push_back(Triangulate(poly.points));
  return art_[art.get()] = std::move(cache);
}

void SceneRenderer::AddTriangle(const ColoredPoint& a, const ColoredPoint& b, const ColoredPoint& c) {
  const int base = static_cast<int>(vertices_.size());
  for (const ColoredPoint* p : {&a, &b, &c}) vertices_.push_back({{p->p.x, p->p.y}, ToSdl(p->c), {0, 0}});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void SceneRenderer::AddFan(const std::vector<ColoredPoint>& poly) {
  if (poly.size() < 3) return;
  const int base = static_cast<int>(vertices_.size());
  for (const auto& p : poly) vertices_.push_back({{p.p.x, p.p.y}, ToSdl(p.c), {0, 0}});
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

void SceneRenderer::AddOutline(const std::vector<Vector2>& pts, float widthPx, Color color) {
  if (pts.size() < 2 || widthPx <= 0 || color.a <= 0) return;
  const SDL_Color c = ToSdl(color);
  const float half = widthPx * 0.5f;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
    const Vector2 d = (b - a).normalized();
    if (d == Vector2{}) continue;
    const Vector2 n{-d.y * half, d.x * half};
    // Each edge reaches half the width past its ends, closing the corners.
    const Vector2 a2 = a - d * half, b2 = b + d * half;
    const int base = static_cast<int>(vertices_.size());
    for (Vector2 p : {a2 + n, b2 + n, b2 - n, a2 - n}) vertices_.push_back({{p.x, p.y}, c, {0, 0}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void SceneRenderer::Flush() {
  if (indices_.empty()) return;
  if (SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size())) != 0) {
    log_->Warning(std::string("frontend: drawing polygons failed: ") + SDL_GetError());
  }
  vertices_.clear();
  indices_.clear();
}

void SceneRenderer::DrawArt(const std::shared_ptr<const engine::VectorArt>& art, const Matrix2D& toPixel, Color tint) {
  if (!art || tint.a <= 0) return;
  const ArtCache& cache = Triangles(art);
  const float scale = LinearScale(toPixel);
  std::vector<Vector2> pts;
  for (size_t pi = 0; pi < art->polygons.size(); ++pi) {
    const engine::VectorPolygon& poly = art->polygons[pi];
    pts.clear();
    for (Vector2 p : poly.points) pts.push_back(toPixel.MultiplyPoint(p));
    if (poly.filled) {
      const int base = static_cast<int>(vertices_.size());
      for (size_t i = 0; i < pts.size(); ++i)
        vertices_.push_back({{pts[i].x, pts[i].y}, ToSdl(poly.ColorAt(i) * tint), {0, 0}});
      for (int idx : cache.triangles[pi]) indices_.push_back(base + idx);
    }
    if (poly.outlineWidth > 0) AddOutline(pts, poly.outlineWidth * scale, poly.outlineColor * tint);
  }
}

void SceneRenderer::DrawParticles(const engine::ParticleSystem& ps, const Matrix2D& spaceToPixel) {
  // Local-space particles move with their object.
  const Matrix2D m =
      ps.settings.simulateInWorldSpace ? spaceToPixel : spaceToPixel * ps.transform().localToWorldMatrix();
  const float scale = LinearScale(m);
  constexpr int kSides = 8;
  for (const engine::Particle& p : ps.particles()) {
    const Color c = ps.ColorOf(p);
    const float r = ps.SizeOf(p) * 0.5f * scale;
    if (c.a <= 0 || r <= 0) continue;
    const Vector2 centre = m.MultiplyPoint(p.position);
    std::vector<ColoredPoint> disc;
    disc.reserve(kSides);
    for (int i = 0; i < kSides; ++i) {
      const float a = 2 * engine::kPi * static_cast<float>(i) / kSides;
      disc.push_back({centre + Vector2{std::cos(a), std::sin(a)} * r, c});
    }
    AddFan(disc);
  }
}

void SceneRenderer::DrawImage(const engine::Image& image, float alpha) {
  const auto* rt = image.gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return;
  const engine::Rect rect = rt->WorldRect();
  Color tint = image.color;
  if (auto it = buttonTints_.find(&image); it != buttonTints_.end()) tint = tint * it->second;
  tint = WithAlpha(tint, alpha);
  if (tint.a <= 0 || rect.width() <= 0 || rect.height() <= 0) return;

  const bool clipped = image.type == engine::ImageType::Filled && image.fillAmount() < 1;
  std::vector<std::vector<Vector2>> regions;
  if (clipped) {
    regions = FillRegions(rect, image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount());
    if (regions.empty()) return;
  }
  // Unit square of the rect -> canvas -> pixels.
  Matrix2D unit;
  unit.a = rect.width();
  unit.d = rect.height();
  unit.tx = rect.xMin;
  unit.ty = rect.yMin;

  if (!image.art) {
    if (!clipped) regions.push_back({{rect.xMin, rect.yMin}, {rect.xMax, rect.yMin}, {rect.xMax, rect.yMax}, {rect.xMin, rect.yMax}});
    for (const auto& region : regions) {
      std::vector<ColoredPoint> poly;
      for (Vector2 p : region) poly.push_back({canvasToPixel_.MultiplyPoint(p), tint});
      AddFan(poly);
    }
    return;
  }
  if (!clipped) {
    DrawArt(image.art, canvasToPixel_ * unit, tint);
    return;
  }
  // Filled art: every triangle cut to the visible regions (in canvas units).
  const ArtCache& cache = Triangles(image.art);
  for (size_t pi = 0; pi < image.art->polygons.size(); ++pi) {
    const engine::VectorPolygon& poly = image.art->polygons[pi];
    if (!poly.filled) continue;
    const auto& tris = cache.triangles[pi];
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      std::vector<ColoredPoint> tri;
      for (size_t k = 0; k < 3; ++k) {
        const auto i = static_cast<size_t>(tris[t + k]);
        tri.push_back({unit.MultiplyPoint(poly.points[i]), poly.ColorAt(i) * tint});
      }
      for (const auto& region : regions) {
        auto cut = ClipConvex(tri, region);
        for (auto& cp : cut) cp.p = canvasToPixel_.MultiplyPoint(cp.p);
        AddFan(cut);
      }
    }
  }
}

void SceneRenderer::DrawText(const engine::Text& text, float alpha) {
  const auto* rt = text.gameObject().GetComponent<engine::RectTransform>();
  engine::Rect rect;
  if (rt) {
    rect = rt->WorldRect();
  } else {
    const Vector2 p = text.transform().position().xy();
    rect = {p.x, p.y, p.x, p.y};
  }
  const Vector2 tl = canvasToPixel_.MultiplyPoint({rect.xMin, rect.yMax});
  const Vector2 br = canvasToPixel_.MultiplyPoint({rect.xMax, rect.yMin});
  const SDL_FRect px{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
  const float scale = std::fabs(text.transform().lossyScale().y);
  Flush();  // keep the drawing order with the textured copies
  text_.Draw(text, px, pxPerCanvasUnit_ * scale, alpha);
}

void SceneRenderer::CollectWorld(const engine::GameObject& object, std::vector<WorldItem>& items,
                                 std::vector<const engine::GameObject*>& canvases, int& seq) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  if (EnabledComponent<engine::Canvas>(object)) {
    canvases.push_back(&object);
    return;
  }
  const engine::SpriteRenderer* ownSprite = nullptr;
  for (const auto& c : object.components()) {
    if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()); s && s->isActiveAndEnabled() && s->art) {
      ownSprite = s;
      items.push_back({s->sortingOrder, object.transform().position().z, seq++, s, nullptr});
    }
  }
  for (const auto& c : object.components()) {
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(c.get()); p && p->isActiveAndEnabled()) {
      // Effects without a sprite of their own draw above the world's sprites.
      const int order = ownSprite ? ownSprite->sortingOrder : std::numeric_limits<int>::max();
      items.push_back({order, object.transform().position().z, seq++, nullptr, p});
    }
  }
  for (const engine::GameObject* child : object.children()) CollectWorld(*child, items, canvases, seq);
}

void SceneRenderer::DrawCanvasTree(const engine::GameObject& object) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  const float alpha = engine::EffectiveGroupAlpha(object);
  if (alpha > 0) {
    for (const auto& c : object.components()) {
      if (auto* b = dynamic_cast<const engine::Button*>(c.get()); b && b->isActiveAndEnabled()) {
        const engine::Image* target = b->targetGraphic ? b->targetGraphic : object.GetComponent<engine::Image>();
        if (target) buttonTints_[target] = b->CurrentTint();
      }
    }
    for (const auto& c : object.components()) {
      const engine::Behaviour* b = c.get();
      if (!b->isActiveAndEnabled()) continue;
      if (auto* image = dynamic_cast<const engine::Image*>(b)) {
        DrawImage(*image, alpha);
      } else if (auto* text = dynamic_cast<const engine::Text*>(b)) {
        DrawText(*text, alpha);
      } else if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(b)) {
        Matrix2D m = canvasToPixel_ * object.transform().localToWorldMatrix() *
                     Matrix2D::TRS({0, 0}, 0, {sprite->flipX ? -1.0f : 1.0f, sprite->flipY ? -1.0f : 1.0f});
        DrawArt(sprite->art, m, WithAlpha(sprite->color, alpha));
      } else if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(b)) {
        DrawParticles(*ps, canvasToPixel_);
      }
    }
  }
  for (const engine::GameObject* child : object.children()) DrawCanvasTree(*child);
}

void SceneRenderer::Render(const engine::Scene* scene, int outW, int outH, Color fill) {
  view_ = LetterboxViewport(outW, outH);
  canvasToPixel_ = CanvasToPixel(view_);
  pxPerCanvasUnit_ = view_.h / engine::Canvas::kHeight;
  buttonTints_.clear();

  SDL_RenderSetClipRect(renderer_, nullptr);
  const engine::Camera* camera = scene ? scene->mainCamera() : nullptr;
  const SDL_Color f = ToSdl(fill);
  const SDL_Color bg = ToSdl(camera ? camera->backgroundColor : Color::black());
  const SDL_Rect clip{static_cast<int>(std::lround(view_.x)), static_cast<int>(std::lround(view_.y)),
                      static_cast<int>(std::lround(view_.w)), static_cast<int>(std::lround(view_.h))};
  const bool edges = clip.x > 0 || clip.y > 0 || clip.w < outW || clip.h < outH;
  if (!scene || edges) {
    SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, 255);
    SDL_RenderClear(renderer_);
  }
  if (!scene) {
    text_.EndFrame();
    return;
  }
  // The view in the camera's colour: a clear when it covers the output (the
  // cheapest fill there is), else an opaque rectangle over the edges' colour.
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  if (edges) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    SDL_RenderClear(renderer_);
  }
  SDL_RenderSetClipRect(renderer_, &clip);

  std::vector<WorldItem> items;
  std::vector<const engine::GameObject*> canvases;
  int seq = 0;
  for (const engine::GameObject* root : scene->roots()) CollectWorld(*root, items, canvases, seq);

  if (camera) {
    const Matrix2D worldToPixel = canvasToPixel_ * WorldToCanvasMatrix(*camera);
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      if (a.z != b.z) return a.z > b.z;
      return a.seq < b.seq;
    });
    for (const WorldItem& item : items) {
      if (item.sprite) {
        const auto& s = *item.sprite;
        const Matrix2D m = worldToPixel * s.transform().localToWorldMatrix() *
                           Matrix2D::TRS({0, 0}, 0, {s.flipX ? -1.0f : 1.0f, s.flipY ? -1.0f : 1.0f});
        DrawArt(s.art, m, s.color);
      } else {
        DrawParticles(*item.particles, worldToPixel);
      }
    }
  }

  std::vector<std::pair<int, const engine::GameObject*>> ordered;
  for (const auto* c : canvases) ordered.emplace_back(EnabledComponent<engine::Canvas>(*c)->sortingOrder, c);
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, canvas] : ordered) DrawCanvasTree(*canvas);
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  text_.EndFrame();
}

}  // namespace ir::frontend
