/*
 * Draws a scene by recording it as a list of triangle and text ops in painter's order, then
 * sending SDL only those that matter. Render fixes the order of steps: BeginFrame empties the
 * shared vertex, index and op lists, Record fills them, CullHidden marks covered ops, and
 * ChoosePartialRedraw decides between damaged rectangles and the whole view. Emit then batches
 * triangles and Flush submits them. Ops carry a key for their source and a signature of their
 * content, which the damage comparison works from. Triangulations and recorded vertices are kept
 * between frames.
 */
#include "frontend/sdl/scene_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "frontend/sdl/damage_tracker.h"
#include "frontend/sdl/sdl_color.h"
#include "platform/log.h"

namespace ir::frontend {

using engine::Color;
using engine::Matrix2D;
using engine::Vector2;

namespace {

// The square root of the area factor, one scale for lengths: axes scaled by 2 and 8 give 4. The
// absolute value keeps mirrored matrices, whose determinant is negative, from yielding NaN.
float LinearScale(const Matrix2D& m) { return std::sqrt(std::fabs(m.Determinant())); }

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// World -> canvas as an affine matrix, read off the camera's own mapping.
Matrix2D WorldToCanvasMatrix(const engine::Camera& camera) {
  // Three points fix an affine mapping completely. If (0, 0) lands on (640, 360) and (1, 0) on
  // (740, 360), the first column is (100, 0) and the offset (640, 360).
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

// The same floats bit for bit (0 and -0 differ, as they may in the vertices they give).
bool SameBits(float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); }

bool SameBits(const Matrix2D& x, const Matrix2D& y) {
  return SameBits(x.a, y.a) && SameBits(x.b, y.b) && SameBits(x.c, y.c) && SameBits(x.d, y.d) && SameBits(x.tx, y.tx) &&
         SameBits(x.ty, y.ty);
}

bool SameBits(Color x, Color y) {
  return SameBits(x.r, y.r) && SameBits(x.g, y.g) && SameBits(x.b, y.b) && SameBits(x.a, y.a);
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
  for (size_t i = 0; i < discCorners_.size(); ++i) {
    const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(discCorners_.size());
    discCorners_[i] = {std::cos(a), std::sin(a)};
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The triangles depend on the art's own points alone, so they are kept per art address and serve
// any transform or tint. An expired owner means the address may now belong to new art, so that
// entry is rebuilt instead of returned.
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

// Whatever is appended to vertices_ and indices_ from here until EndOp becomes one op, so the
// pairs must not nest.
void SceneRenderer::BeginOp() {
  opFirstVertex_ = static_cast<int>(vertices_.size());
  opFirstIndex_ = static_cast<int>(indices_.size());
}

void SceneRenderer::EndOp(bool occluderCandidate) {
  const int count = static_cast<int>(indices_.size()) - opFirstIndex_;
  if (count <= 0) {
    // No triangles means no op and no key used up; the vertices added since BeginOp go too.
    vertices_.resize(static_cast<size_t>(opFirstVertex_));
    return;
  }
  DrawOp op;
  op.firstIndex = opFirstIndex_;
  op.indexCount = count;
  const SDL_Vertex* v = vertices_.data() + opFirstVertex_;
  const size_t n = vertices_.size() - static_cast<size_t>(opFirstVertex_);
  op.box = {v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
  for (size_t i = 0; i < n; ++i) {
    op.box.x0 = std::min(op.box.x0, v[i].position.x);
    op.box.y0 = std::min(op.box.y0, v[i].position.y);
    op.box.x1 = std::max(op.box.x1, v[i].position.x);
    op.box.y1 = std::max(op.box.y1, v[i].position.y);
    // One vertex below full alpha makes the whole op blended and rules it out as an occluder.
    op.opaque = op.opaque && v[i].color.a == 255;
  }
  op.key = NextKey();
  SignatureHash sig;
  sig.AddBytes(v, n * sizeof(SDL_Vertex));
  // Indices are hashed relative to the op's first vertex, so an unchanged op keeps its signature
  // when earlier draws add or lose vertices: index 102 with first vertex 100 counts as 2.
  for (int i = opFirstIndex_; i < opFirstIndex_ + count; ++i)
    sig.Add(static_cast<uint64_t>(indices_[static_cast<size_t>(i)] - opFirstVertex_));
  op.signature = sig.value();
  if (occluderCandidate && op.opaque && n == 4) {
    Vector2 corners[4];
    for (size_t i = 0; i < 4; ++i) corners[i] = {v[i].position.x, v[i].position.y};
    PixelBox rect;
    op.occluder = IsAxisAlignedRect(corners, 4, rect);
  }
  ops_.push_back(op);
}

// For convex polygons: a fan from the first point, so 5 points give the 3 triangles (0,1,2),
// (0,2,3) and (0,3,4). Fewer than 3 points add nothing.
void SceneRenderer::AddFan(const std::vector<ColoredPoint>& poly) {
  if (poly.size() < 3) return;
  const int base = static_cast<int>(vertices_.size());
  for (const auto& p : poly) vertices_.push_back({{p.p.x, p.p.y}, ToSdl(p.c), {0, 0}});
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
    indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

// Treats the points as a closed loop and makes one quad for each edge: from (0, 0) to (10, 0) at
// width 4 it spans (-2, -2) to (12, 2). An edge whose direction comes out zero is left out.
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

// Walks from the topmost op down, since only what is drawn later can cover an op. A hidden op is
// not offered as an occluder: it could hide nothing that its own cover does not.
void SceneRenderer::CullHidden(const PixelClip& clip) {
  OcclusionCuller culler(clip);
  for (auto op = ops_.rbegin(); op != ops_.rend(); ++op) {
    if (culler.Hidden(op->box)) {
      op->visible = false;
      ++stats_.drawsCulled;
      continue;
    }
    ++stats_.drawsKept;
    if (op->occluder) culler.AddOccluder(op->box);
  }
}

// Must come before a component's ops. The part counter restarts at 0, so a component that draws
// the same parts gets the same keys in the next frame, wherever its ops stand in the list.
void SceneRenderer::SetSource(const void* source) {
  source_ = source;
  sourcePart_ = 0;
}

uint64_t SceneRenderer::NextKey() {
  SignatureHash key;
  key.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(source_)));
  key.Add(sourcePart_++);
  return key.value();
}

// With a region, the caller has set the clip to it; without one, the caller has already painted
// the background. The recorded geometry is only read, so this can run once for each damaged
// rectangle of a frame.
void SceneRenderer::Emit(const PixelClip* region) {
  if (region) {
    // Inside a damaged rectangle more is hidden than in the whole view: the
    // sky behind a tower's stones, say. What does not reach it is hidden too.
    OcclusionCuller culler(*region);
    // Most draws are nowhere near the rectangle: a plain overlap test with
    // a pixel to spare settles those before the exact one.
    const float rx0 = static_cast<float>(region->x - 1), rx1 = static_cast<float>(region->x + region->w + 1);
    const float ry0 = static_cast<float>(region->y - 1), ry1 = static_cast<float>(region->y + region->h + 1);
    for (auto op = ops_.rbegin(); op != ops_.rend(); ++op) {
      const bool near = op->box.x1 >= rx0 && op->box.x0 <= rx1 && op->box.y1 >= ry0 && op->box.y0 <= ry1;
      // Overwritten for each op in each pass, so no mark lingers from the rectangle before.
      op->inRegion = op->visible && near && !culler.Hidden(op->box);
      if (op->inRegion && op->occluder) culler.AddOccluder(op->box);
    }
    // The background under the draws, unless they cover it all (a sky).
    const PixelBox whole{static_cast<float>(region->x), static_cast<float>(region->y),
                         static_cast<float>(region->x + region->w), static_cast<float>(region->y + region->h)};
    if (!culler.Hidden(whole)) {
      const SDL_Rect rect{region->x, region->y, region->w, region->h};
      SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      // Kept in step with the renderer: Flush skips the SDL call when blend_ already names the
      // wanted mode, and would otherwise draw with the wrong one.
      blend_ = SDL_BLENDMODE_NONE;
      SDL_RenderFillRect(renderer_, &rect);
    }
  }
  for (const DrawOp& op : ops_) {
    if (!op.visible || (region && !op.inRegion)) continue;
    if (op.text) {
      Flush();  // keep the drawing order with the textured copies
      text_.Draw(*op.text, op.textRect, op.textScale, op.textAlpha);
      ++stats_.textDraws;
      continue;
    }
    // A batch has a single blend mode, so a change of opacity ends it. Ops are not regrouped to
    // make longer batches, as that would break the painter's order.
    if (op.opaque != batchOpaque_ && !batch_.empty()) Flush();
    batchOpaque_ = op.opaque;
    const auto first = indices_.begin() + op.firstIndex;
    if (!region || WithinClip(op.box, *region)) {
      batch_.insert(batch_.end(), first, first + op.indexCount);
      continue;
    }
    // A draw across the rectangle's edge: its triangles that cannot fill a
    // pixel inside it are left out (the clip would drop their pixels; the
    // rasteriser would still set them up).
    for (auto tri = first; tri != first + op.indexCount; tri += 3) {
      const SDL_FPoint& a = vertices_[static_cast<size_t>(tri[0])].position;
      const SDL_FPoint& b = vertices_[static_cast<size_t>(tri[1])].position;
      const SDL_FPoint& c = vertices_[static_cast<size_t>(tri[2])].position;
      const PixelBox box{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                         std::max({a.y, b.y, c.y})};
      // The test uses the triangle's box, so a slanted one near a corner may be kept needlessly;
      // that costs time but no pixels, as the clip still applies.
      if (ReachesClip(box, *region)) batch_.insert(batch_.end(), tri, tri + 3);
    }
  }
  // The last batch must go out now, while the clip rectangle it was filtered for is still set.
  Flush();
}

void SceneRenderer::Flush() {
  if (batch_.empty()) return;
  // Opaque runs need no blending: the same pixels, at less cost per pixel.
  const SDL_BlendMode mode = batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (mode != blend_) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    blend_ = mode;
  }
  // The whole vertex list is passed and the batch picks from it by absolute index, so no vertices
  // are copied per batch. After a failed call the batch is dropped all the same and the frame goes
  // on.
  if (SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), batch_.data(),
                         static_cast<int>(batch_.size())) != 0) {
    log_->Warning(std::string("frontend: drawing polygons failed: ") + SDL_GetError());
  }
  ++stats_.geometryCalls;
  stats_.trianglesDrawn += static_cast<int>(batch_.size() / 3);
  batch_.clear();
}

// Copies this source's last recording into the frame if nothing that shaped it has changed. False
// leaves the lists untouched, for DrawArt to record afresh. A new entry has no live owner and so
// fails, as does one whose art was freed and its address reused.
bool SceneRenderer::ReplayArt(RecordedArt& recorded, const engine::VectorArt* art, const Matrix2D& toPixel,
                              Color tint) {
  // Bit for bit: the same inputs give the same vertices.
  if (recorded.art != art || recorded.firstPart != sourcePart_ || recorded.owner.expired() ||
      !SameBits(recorded.toPixel, toPixel) || !SameBits(recorded.tint, tint))
    return false;
  // Stored indices count from the recording's own start: a stored 2 becomes 102 when 100 vertices
  // are already there. The ops' first indices shift likewise.
  const int firstVertex = static_cast<int>(vertices_.size());
  const int firstIndex = static_cast<int>(indices_.size());
  vertices_.insert(vertices_.end(), recorded.vertices.begin(), recorded.vertices.end());
  for (int i : recorded.indices) indices_.push_back(firstVertex + i);
  for (DrawOp op : recorded.ops) {
    op.firstIndex += firstIndex;
    ops_.push_back(op);
  }
  // Advances as the recording did, so later ops of this source get the keys they would have had.
  sourcePart_ += recorded.parts;
  recorded.lastUsed = frame_;
  return true;
}

// Needs SetSource first, since source_ picks the recording to replay or replace. Null art or a
// tint without alpha adds nothing.
void SceneRenderer::DrawArt(const std::shared_ptr<const engine::VectorArt>& art, const Matrix2D& toPixel, Color tint) {
  if (!art || tint.a <= 0) return;
  RecordedArt& recorded = recordedArt_[source_];
  if (ReplayArt(recorded, art.get(), toPixel, tint)) return;
  const size_t firstVertex = vertices_.size(), firstIndex = indices_.size(), firstOp = ops_.size();
  const uint64_t firstPart = sourcePart_;
  RecordArt(art, toPixel, tint);
  recorded.owner = art;
  recorded.art = art.get();
  recorded.toPixel = toPixel;
  recorded.tint = tint;
  // The part number went into the ops' keys, so a replay is valid only from the same one;
  // ReplayArt checks it.
  recorded.firstPart = firstPart;
  recorded.parts = sourcePart_ - firstPart;
  recorded.vertices.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(firstVertex), vertices_.end());
  recorded.indices.clear();
  for (size_t i = firstIndex; i < indices_.size(); ++i)
    recorded.indices.push_back(indices_[i] - static_cast<int>(firstVertex));
  // Copied before CullHidden runs, so the stored ops carry no cull marks from this frame.
  recorded.ops.assign(ops_.begin() + static_cast<std::ptrdiff_t>(firstOp), ops_.end());
  for (DrawOp& op : recorded.ops) op.firstIndex -= static_cast<int>(firstIndex);
  recorded.lastUsed = frame_;
}

// Gives each polygon's fill and its outline separate ops, so they are culled and compared on their
// own. Outline widths are in art units and grow with the matrix's overall scale.
void SceneRenderer::RecordArt(const std::shared_ptr<const engine::VectorArt>& art, const Matrix2D& toPixel,
                              Color tint) {
  const ArtCache& cache = Triangles(art);
  const float scale = LinearScale(toPixel);
  std::vector<Vector2>& pts = points_;
  for (size_t pi = 0; pi < art->polygons.size(); ++pi) {
    const engine::VectorPolygon& poly = art->polygons[pi];
    pts.clear();
    for (Vector2 p : poly.points) pts.push_back(toPixel.MultiplyPoint(p));
    if (poly.filled) {
      BeginOp();
      const int base = static_cast<int>(vertices_.size());
      for (size_t i = 0; i < pts.size(); ++i)
        vertices_.push_back({{pts[i].x, pts[i].y}, ToSdl(poly.ColorAt(i) * tint), {0, 0}});
      for (int idx : cache.triangles[pi]) indices_.push_back(base + idx);
      EndOp(/*occluderCandidate=*/true);
    }
    if (poly.outlineWidth > 0) {
      BeginOp();
      AddOutline(pts, poly.outlineWidth * scale, poly.outlineColor * tint);
      EndOp();
    }
  }
}

// The particles of one system share one op, so they are culled and compared together; with nothing
// visible no op is left. Size is a diameter: 0.2 at 100 pixels per unit gives a radius of 10.
void SceneRenderer::DrawParticles(const engine::ParticleSystem& ps, const Matrix2D& spaceToPixel) {
  SetSource(&ps);
  // Local-space particles move with their object.
  const Matrix2D m =
      ps.settings.simulateInWorldSpace ? spaceToPixel : spaceToPixel * ps.transform().localToWorldMatrix();
  const float scale = LinearScale(m);
  BeginOp();
  for (const engine::Particle& p : ps.particles()) {
    const Color c = ps.ColorOf(p);
    const float r = ps.SizeOf(p) * 0.5f * scale;
    if (c.a <= 0 || r <= 0) continue;
    const Vector2 centre = m.MultiplyPoint(p.position);
    disc_.clear();
    for (const Vector2 d : discCorners_) disc_.push_back({centre + d * r, c});
    AddFan(disc_);
  }
  EndOp();
}

// Three cases: without art, plain coloured regions; whole art, through DrawArt and its recordings;
// partly filled art, cut triangle by triangle in each frame. Button tints must have been gathered
// before, or the image is drawn untinted.
void SceneRenderer::DrawImage(const engine::Image& image, float alpha) {
  SetSource(&image);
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
  // Maps the unit square onto the rectangle: with x from 100 to 300, an art x of 0.5 lands on 200.
  unit.a = rect.width();
  unit.d = rect.height();
  unit.tx = rect.xMin;
  unit.ty = rect.yMin;

  if (!image.art) {
    if (!clipped)
      regions.push_back(
          {{rect.xMin, rect.yMin}, {rect.xMax, rect.yMin}, {rect.xMax, rect.yMax}, {rect.xMin, rect.yMax}});
    for (const auto& region : regions) {
      disc_.clear();
      for (Vector2 p : region) disc_.push_back({canvasToPixel_.MultiplyPoint(p), tint});
      BeginOp();
      AddFan(disc_);
      EndOp(/*occluderCandidate=*/true);
    }
    return;
  }
  if (!clipped) {
    DrawArt(image.art, canvasToPixel_ * unit, tint);
    return;
  }
  // Filled art: every triangle cut to the visible regions (in canvas units).
  const ArtCache& cache = Triangles(image.art);
  BeginOp();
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
        // Cut while still in canvas units, because the regions are in them, and only then turned
        // into pixels.
        auto cut = ClipConvex(tri, region);
        for (auto& cp : cut) cp.p = canvasToPixel_.MultiplyPoint(cp.p);
        AddFan(cut);
      }
    }
  }
  EndOp();
}

// Records an op without triangles: it points at the component and holds the placement for Emit to
// draw with, so the text must stay alive and unchanged until then.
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
  DrawOp op;
  op.text = &text;
  op.textRect = px;
  op.textScale = pxPerCanvasUnit_ * scale;
  op.textAlpha = alpha;
  op.opaque = false;
  const std::optional<SDL_FRect> bounds = text_.Bounds(text, px, op.textScale);
  if (!bounds) return;  // nothing to draw
  // Culling and damage go by the measured bounds, not the layout rectangle, which is a single
  // point for text without a RectTransform.
  op.box = {bounds->x, bounds->y, bounds->x + bounds->w, bounds->y + bounds->h};
  SetSource(&text);
  op.key = NextKey();
  SignatureHash sig;
  // Whatever alters the text's look has to enter the signature; a change to a value missing here
  // would not show in the comparison and could leave old pixels standing.
  sig.AddBytes(text.text().data(), text.text().size());
  for (float f : {text.color.r, text.color.g, text.color.b, text.color.a, text.outlineColor.r, text.outlineColor.g,
                  text.outlineColor.b, text.outlineColor.a, text.outlineWidth, text.fontSize, px.x, px.y, px.w, px.h,
                  op.textScale, alpha})
    sig.AddFloat(f);
  // Each setting has its own bits: alignment 4, style 1 and rich text give 0x40101.
  sig.Add((static_cast<uint64_t>(text.alignment) << 16) | (static_cast<uint64_t>(text.fontStyle) << 8) |
          (text.richText ? 1u : 0u));
  op.signature = sig.value();
  ops_.push_back(op);
}

// Goes depth first and numbers the items in seq. An inactive or destroyed object takes its whole
// subtree out. An enabled canvas ends the descent: DrawCanvasTree draws its subtree, including
// canvases nested in it.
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
  // A pass of its own after the sprites, so that ownSprite is known and an effect of equal order
  // and depth gets the higher seq and lies over its sprite.
  for (const auto& c : object.components()) {
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(c.get()); p && p->isActiveAndEnabled()) {
      // Effects without a sprite of their own draw above the world's sprites.
      const int order = ownSprite ? ownSprite->sortingOrder : std::numeric_limits<int>::max();
      items.push_back({order, object.transform().position().z, seq++, nullptr, p});
    }
  }
  for (const engine::GameObject* child : object.children()) CollectWorld(*child, items, canvases, seq);
}

// Draws an object before its children, so they lie on top. Zero alpha skips only this object's own
// components; the children are still visited and ask for their own alpha.
void SceneRenderer::DrawCanvasTree(const engine::GameObject& object) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  const float alpha = engine::EffectiveGroupAlpha(object);
  if (alpha > 0) {
    // Tints are gathered in a first pass because DrawImage reads them, and a button may follow its
    // image in the component list.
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
        // The flip stands rightmost, so it is applied first, about the sprite's own origin, before
        // the object's placement.
        Matrix2D m = canvasToPixel_ * object.transform().localToWorldMatrix() *
                     Matrix2D::TRS({0, 0}, 0, {sprite->flipX ? -1.0f : 1.0f, sprite->flipY ? -1.0f : 1.0f});
        SetSource(sprite);
        DrawArt(sprite->art, m, WithAlpha(sprite->color, alpha));
      } else if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(b)) {
        DrawParticles(*ps, canvasToPixel_);
      }
    }
  }
  for (const engine::GameObject* child : object.children()) DrawCanvasTree(*child);
}

void SceneRenderer::InvalidateRetained() { damage_.Forget(); }

// With false, ChoosePartialRedraw turns down each frame, so the view is drawn whole.
void SceneRenderer::SetRetainedOutput(bool keepsPixels) {
  retained_ = keepsPixels;
  damage_.Forget();
}

// The order matters: culling needs the full op list, and the choice of redraw needs the cull
// marks, as it compares visible ops only. Without a scene the output is just cleared to the fill
// colour; without a camera the background is black and only the canvases are drawn.
void SceneRenderer::Render(const engine::Scene* scene, int outW, int outH, Color fill) {
  BeginFrame(outW, outH);
  const engine::Camera* camera = scene ? scene->mainCamera() : nullptr;
  const SDL_Color f = ToSdl(fill);
  const SDL_Color bg = ToSdl(camera ? camera->backgroundColor : Color::black());
  const SDL_Rect clip{static_cast<int>(std::lround(view_.x)), static_cast<int>(std::lround(view_.y)),
                      static_cast<int>(std::lround(view_.w)), static_cast<int>(std::lround(view_.h))};
  const PixelClip viewClip{clip.x, clip.y, clip.w, clip.h};
  const bool edges = clip.x > 0 || clip.y > 0 || clip.w < outW || clip.h < outH;
  if (!scene) {
    damage_.Forget();
    SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, 255);
    SDL_RenderClear(renderer_);
    stats_.fullRedraw = true;
    text_.EndFrame();
    return;
  }

  background_ = bg;
  Record(*scene, camera);
  CullHidden(viewClip);
  if (ChoosePartialRedraw(OutputState{outW, outH, f.r, f.g, f.b, bg.r, bg.g, bg.b}, viewClip)) {
    DrawDamaged();
  } else {
    DrawWhole(clip, f, bg, edges);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, nullptr);
  text_.EndFrame();
}

void SceneRenderer::BeginFrame(int outW, int outH) {
  // Recorded art of sources that have not drawn for a while (gone, hidden)
  // is dropped now and then.
  if (++frame_ % kRecordedArtSweep == 0) {
    // An entry goes at the latest two sweep intervals after its last use; one used within the last
    // interval stays.
    for (auto it = recordedArt_.begin(); it != recordedArt_.end();)
      it = frame_ - it->second.lastUsed > kRecordedArtSweep ? recordedArt_.erase(it) : std::next(it);
  }
  view_ = LetterboxViewport(outW, outH);
  canvasToPixel_ = CanvasToPixel(view_);
  pxPerCanvasUnit_ = view_.h / engine::Canvas::kHeight;
  buttonTints_.clear();
  stats_ = {};
  vertices_.clear();
  indices_.clear();
  ops_.clear();
  batch_.clear();
  blend_ = SDL_BLENDMODE_BLEND;
  SDL_SetRenderDrawBlendMode(renderer_, blend_);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// What the output still shows from the last frame decides how much is
// drawn: only the damaged rectangles when it keeps its pixels and nothing
// around the draws (size, edge and background colours) changed.
bool SceneRenderer::ChoosePartialRedraw(const OutputState& state, const PixelClip& viewClip) {
  // Hidden ops are left out, so an op that becomes covered or uncovered counts as gone or new.
  records_.clear();
  for (const DrawOp& op : ops_)
    if (op.visible) records_.push_back({op.key, op.signature, op.box});
  damageBoxes_.clear();
  // Forces a whole frame at regular intervals: were kWholeFrameEvery 4, three partial frames could
  // follow a whole one before the next whole one.
  bool partial = retained_ && state == lastState_ && framesSinceWhole_ + 1 < kWholeFrameEvery;
  // Compared even when a partial redraw is already ruled out, so that the tracker is given each
  // frame's records while the output is retained.
  const bool compared = retained_ && damage_.Compare(records_, damageBoxes_);
  partial = partial && compared;
  damageRects_.clear();
  if (partial) {
    damageRects_ = DamageRects(damageBoxes_, viewClip, kMaxDamageRects);
    // For a view of 1280 by 720 the limit is 460800 pixels, and exactly that many is still
    // partial. With no rectangles the area is 0 and DrawDamaged draws nothing.
    long long area = 0;
    for (const PixelClip& r : damageRects_) area += static_cast<long long>(r.w) * r.h;
    // Past half the view, one pass over everything costs less.
    if (2 * area > static_cast<long long>(viewClip.w) * viewClip.h) partial = false;
    stats_.damagedPixels = area;
  }
  lastState_ = state;
  return partial;
}

// Each rectangle gets its own clip and its own pass over the ops, since what is hidden differs
// from one to the next.
void SceneRenderer::DrawDamaged() {
  ++framesSinceWhole_;
  for (const PixelClip& r : damageRects_) {
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &rect);
    Emit(&r);
  }
}

void SceneRenderer::DrawWhole(const SDL_Rect& clip, SDL_Color fill, SDL_Color background, bool edges) {
  framesSinceWhole_ = 0;
  stats_.fullRedraw = true;
  stats_.damagedPixels = static_cast<long long>(clip.w) * clip.h;
  if (edges) {
    SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
    SDL_RenderClear(renderer_);
  }
  // The view in the camera's colour: a clear when it covers the output (the
  // cheapest fill there is), else an opaque rectangle over the edges' colour.
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
  if (edges) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &clip);
    // Back to the mode blend_ still names from BeginFrame, which Flush relies on.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    SDL_RenderClear(renderer_);
  }
  SDL_RenderSetClipRect(renderer_, &clip);
  Emit(nullptr);
}

void SceneRenderer::Record(const engine::Scene& scene, const engine::Camera* camera) {
  items_.clear();
  canvases_.clear();
  int seq = 0;
  for (const engine::GameObject* root : scene.roots()) CollectWorld(*root, items_, canvases_, seq);

  if (camera) {
    const Matrix2D worldToPixel = canvasToPixel_ * WorldToCanvasMatrix(*camera);
    // Lower sorting orders come first, then larger z, then hierarchy order. Items with (order, z)
    // of (0, 5), (0, 1) and (1, 9) are drawn in just that sequence, the last on top.
    std::stable_sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      if (a.z != b.z) return a.z > b.z;
      return a.seq < b.seq;
    });
    for (const WorldItem& item : items_) {
      if (item.sprite) {
        const auto& s = *item.sprite;
        const Matrix2D m = worldToPixel * s.transform().localToWorldMatrix() *
                           Matrix2D::TRS({0, 0}, 0, {s.flipX ? -1.0f : 1.0f, s.flipY ? -1.0f : 1.0f});
        SetSource(&s);
        DrawArt(s.art, m, s.color);
      } else {
        DrawParticles(*item.particles, worldToPixel);
      }
    }
  }

  orderedCanvases_.clear();
  // The lookup cannot give null: CollectWorld listed only objects with an enabled canvas.
  for (const auto* c : canvases_) orderedCanvases_.emplace_back(EnabledComponent<engine::Canvas>(*c)->sortingOrder, c);
  // Compares the order alone; the stable sort then keeps canvases of equal order as the hierarchy
  // has them, where comparing whole pairs would fall back on addresses.
  std::stable_sort(orderedCanvases_.begin(), orderedCanvases_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, canvas] : orderedCanvases_) DrawCanvasTree(*canvas);
}

}  // namespace ir::frontend
