#include "content/ambient/battle_ambience.h"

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

AmbientMotion& BuildBattleAmbience(engine::Scene& s, const CastleLook& look, int castle) {
  engine::GameObject& root = s.CreateGameObject("Ambience");
  auto& motion = root.AddComponent<AmbientMotion>();
  const bool night = look.night;
  // Where the sky art used to hold its clouds; the highest stays under the score.
  const CloudSpot day[] = {{-2.8f, 3.55f, 1.0f, 0.2f}, {3.4f, 3.1f, 0.9f, 0.15f}, {-8.2f, 2.6f, 0.8f, 0.11f}};
  const CloudSpot dark[] = {{-6.4f, 3.4f, 1.0f, 0.12f}, {4.2f, 3.0f, 0.8f, 0.09f}};
  const auto cloud = ambient_art::Cloud(night);
  int i = 0;
  auto addCloud = [&](const CloudSpot& c) {
    engine::GameObject& o = s.CreateGameObject("Cloud" + std::to_string(i++), &root);
    o.transform().SetLocalPosition(engine::Vector2{c.x, c.y});
    o.transform().SetLocalScale({c.scale, c.scale});
    o.AddComponent<engine::SpriteRenderer>(cloud).sortingOrder = -99;
    motion.Drift(o.transform(), c.speed, kWrapMin, kWrapMax, 0.05f, 9);
  };
  if (night) {
    for (const CloudSpot& c : dark) addCloud(c);
  } else {
    for (const CloudSpot& c : day) addCloud(c);
    const auto bird = ambient_art::Bird(castle == 1 ? engine::Color::RGBA8(90, 60, 40) : engine::Color::RGBA8(40, 48, 70));
    const float birds[][3] = {{-11.0f, 3.95f, 0.8f}, {-11.9f, 3.7f, 0.8f}};
    for (int b = 0; b < 2; ++b) {
      engine::GameObject& o = s.CreateGameObject("Bird" + std::to_string(b), &root);
      o.transform().SetLocalPosition(engine::Vector2{birds[b][0], birds[b][1]});
      o.AddComponent<engine::SpriteRenderer>(bird).sortingOrder = -98;
      // Out of step, so the pair never beats as one.
      motion.Drift(o.transform(), birds[b][2], kWrapMin, kWrapMax + 6, 0.12f, 3.5f);
      motion.Flap(o.transform(), 0.7f, 0.55f, 0.37f * static_cast<float>(b));
    }
  }
  return motion;
}

}  // namespace ir::content
