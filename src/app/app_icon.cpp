#include "app/app_icon.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "content/battle/battle_art.h"
#include "content/battle/battle_world.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "frontend/frontend.h"
#include "platform/log.h"
#include "platform/random_source.h"

namespace ir::app {
namespace {

using engine::GameObject;
using engine::Vector2;

// The part of the world the icon shows: a square of 2 * kIconHalfHeight
// world units around the hero, who stands with his feet at kHeroFeetY and is
// about three units tall.
constexpr float kIconHalfHeight = 2.05f;
constexpr Vector2 kIconCentre{0, 0.75f};
// Supersampling: the picture is drawn at up to this many times the size
// (and at most kMaxRenderHeight pixels tall) and averaged down.
constexpr int kMaxSupersample = 4;
constexpr int kMaxRenderHeight = 2048;
// Corner radius of the rounded square, as a share of the side.
constexpr double kCornerShare = 0.18;

engine::SpriteRenderer& Sprite(engine::Scene& s, const char* name, GameObject* parent, Vector2 pos, float scale,
                               content::ArtPtr art, int order) {
  GameObject& o = s.CreateGameObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalScale(Vector2{scale, scale});
  auto& r = o.AddComponent<engine::SpriteRenderer>(std::move(art));
  r.sortingOrder = order;
  return r;
}

// The hero in his guard: both shields up, on the first castle's tower.
void BuildIconScene(engine::Scene& s) {
  namespace art = content::art;
  const content::CastleLook look = content::LookFor(0);
  GameObject& cam = s.CreateGameObject("Main Camera");
  cam.transform().SetLocalPosition(kIconCentre);
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.orthographicSize = kIconHalfHeight;
  camera.backgroundColor = look.skyBottom;
  // The sky shrunk so that its sun shows behind the hero's shoulder.
  Sprite(s, "Sky", nullptr, {1.0f, 0.6f}, 0.42f, art::Sky(look, 0), -100);
  const float feet = content::layout::kHeroFeetY;
  Sprite(s, "HeroTower", nullptr, {0, feet}, 1, art::HeroTower(look), 0);
  Sprite(s, "TowerParapet", nullptr, {0, feet}, 1, art::TowerParapet(look), 1);
  GameObject& hero = s.CreateGameObject("Hero");
  hero.transform().SetLocalPosition(Vector2{0, feet});
  hero.transform().SetLocalScale(Vector2{content::layout::kHeroScale, content::layout::kHeroScale});
  Sprite(s, "ArmR", &hero, {1.15f, 4.8f}, 1, art::HeroArm(), 11);
  Sprite(s, "LegL", &hero, {-0.45f, 0}, 1, art::HeroLeg(), 12);
  Sprite(s, "LegR", &hero, {0.45f, 0}, 1, art::HeroLeg(), 12);
  Sprite(s, "Torso", &hero, {0, 0}, 1, art::HeroTorso(), 13);
  Sprite(s, "Head", &hero, {0, 0}, 1, art::HeroHead(), 14);
  Sprite(s, "ArmL", &hero, {-1.15f, 4.8f}, 1, art::HeroArm(), 15);
  Sprite(s, "ShieldL", &hero, {-1.55f, 3.2f}, 1, art::HeroShield(), 16);
  Sprite(s, "ShieldR", &hero, {1.55f, 3.2f}, 1, art::HeroShield(), 16);
}

// How much of the pixel at (x, y) of a side x side square lies inside the
// rounded square (sampled on a 4 x 4 grid, so the corners are smooth).
double RoundedSquareCoverage(int x, int y, int side) {
  const double r = kCornerShare * side;
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      const double cx = std::clamp(px, r, side - r), cy = std::clamp(py, r, side - r);
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) ++inside;
    }
  }
  return inside / 16.0;
}

// The centre square of `big` (factor * size tall), averaged down to size x
// size and cut to the rounded square.
void ShrinkToIcon(const frontend::RgbaImage& big, int size, int factor, frontend::RgbaImage& out) {
  out.width = out.height = size;
  out.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  const int left = (big.width - size * factor) / 2;
  const int top = (big.height - size * factor) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const size_t at = (static_cast<size_t>(top + y * factor + dy) * static_cast<size_t>(big.width) +
                             static_cast<size_t>(left + x * factor + dx)) *
                            4;
          for (size_t c = 0; c < 3; ++c) sum[c] += big.pixels[at + c];
        }
      }
      const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
      const double n = static_cast<double>(factor) * factor;
      for (size_t c = 0; c < 3; ++c) out.pixels[to + c] = static_cast<uint8_t>(std::lround(sum[c] / n));
      out.pixels[to + 3] = static_cast<uint8_t>(std::lround(255 * RoundedSquareCoverage(x, y, size)));
    }
  }
}

}  // namespace

std::string DrawAppIcon(int size, const std::filesystem::path& scratch, frontend::RgbaImage& out,
                        platform::Logger& log) {
  if (size < kMinIconSize || size > kMaxIconSize)
    return fmt::format("icon size {} is not from {} to {}", size, kMinIconSize, kMaxIconSize);
  const int factor = std::max(1, std::min(kMaxSupersample, kMaxRenderHeight / size));
  const int height = size * factor;
  // The frontend draws the 16:9 view; the icon is its centre square.
  frontend::FrontendOptions options;
  options.headless = true;
  options.height = height;
  options.width = (height * 16 + 8) / 9;
  std::unique_ptr<frontend::Frontend> frontend = frontend::CreateHeadlessFrontend(options, log);
  if (!frontend) return "the offscreen renderer could not be made";
  platform::RandomSource random(1);
  engine::Engine engine(log, random);
  engine::Scene scene(engine, "Icon");
  BuildIconScene(scene);
  frontend->SetFillColor(content::LookFor(0).fill);
  frontend->Render(&scene);
  if (std::string error = frontend->SaveScreenshot(scratch); !error.empty()) return error;
  frontend::RgbaImage big;
  std::string error = frontend::ReadPng(scratch, big);
  std::error_code ec;
  std::filesystem::remove(scratch, ec);
  if (!error.empty()) return error;
  if (big.height < height || big.width < height) return "the rendered picture is smaller than asked";
  ShrinkToIcon(big, size, factor, out);
  return {};
}

}  // namespace ir::app
