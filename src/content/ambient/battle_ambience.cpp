#include "content/ambient/battle_ambience.h"

#include <span>
#include <string>

#include "content/ambient/ambient_art.h"
#include "content/ambient/ambient_motion.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

namespace ir::content {

namespace {

// The view is 20 units wide: pieces wrap a little beyond its edges.
constexpr float kWrapMin = -12.5f, kWrapMax = 12.5f;

struct CloudSpot {
  float x, y, scale, speed;
};

}  // namespace

AmbientMotion& BuildBattleAmbience(engine::Scene& s, const CastleLook& look) {
  engine::GameObject& root = s.CreateGameObject("Ambience");
  auto& motion = root.AddComponent<AmbientMotion>();
  // The battle already redraws its figures every frame; the clouds' slow
  // drift (a pixel or two a step) needs only five steps a second.
  motion.stepSeconds = 0.2f;
  const bool night = look.night;
  // Where the sky art used to hold its clouds; the highest stays under the score.
  const CloudSpot day[] = {{-2.8f, 3.55f, 1.0f, 0.16f}, {3.4f, 3.1f, 0.9f, 0.12f}, {-8.2f, 2.6f, 0.8f, 0.09f}};
  const CloudSpot dark[] = {{-6.4f, 3.4f, 1.0f, 0.1f}, {4.2f, 3.0f, 0.8f, 0.07f}};
  const auto cloud = ambient_art::Cloud(night);
  int i = 0;
  auto addCloud = [&](const CloudSpot& c) {
    engine::GameObject& o = s.CreateGameObject("Cloud" + std::to_string(i++), &root);
    o.transform().SetLocalPosition(engine::Vector2{c.x, c.y});
    o.transform().SetLocalScale({c.scale, c.scale});
    o.AddComponent<engine::SpriteRenderer>(cloud).sortingOrder = -99;
    motion.Drift(o.transform(), c.speed, kWrapMin, kWrapMax, 0.05f, 9);
  };
  for (const CloudSpot& c : night ? std::span<const CloudSpot>(dark) : std::span<const CloudSpot>(day)) addCloud(c);
  return motion;
}

}  // namespace ir::content
