// The scene renderer's cheap paths must leave the picture exactly as a whole
// redraw makes it: draws hidden under opaque rectangles are skipped, and on
// an output that keeps its pixels (an offscreen surface does) a frame only
// redraws what changed. Software renderer, no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/sdl_capture.h"
#include "platform/log.h"
#include "platform/random_source.h"
#include "unit/frontend/software_output.h"

using namespace ir;
using engine::Color;
using engine::Vector2;

namespace {

constexpr int kW = 640, kH = 360;  // 0.5 px per canvas unit, 32 px per world unit

std::shared_ptr<engine::VectorArt> Box(float x0, float y0, float x1, float y1, Color top, Color bottom) {
  auto art = std::make_shared<engine::VectorArt>();
  engine::VectorPolygon p;
  p.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  p.colors = {bottom, bottom, top, top};
  art->polygons.push_back(p);
  return art;
}

std::shared_ptr<engine::VectorArt> Gem() {
  auto art = std::make_shared<engine::VectorArt>();
  engine::VectorPolygon p;
  p.points = {{0, -0.8f}, {0.6f, 0}, {0, 0.8f}, {-0.6f, 0}};
  p.colors = {Color(0.9f, 0.2f, 0.2f), Color(0.9f, 0.8f, 0.2f), Color(0.9f, 0.2f, 0.2f), Color(0.9f, 0.8f, 0.2f)};
  p.outlineWidth = 0.08f;
  p.outlineColor = Color(0.1f, 0.1f, 0.1f);
  art->polygons.push_back(p);
  return art;
}

// A battle-like scene: a sky over most of the view, a tower, a gem that moves,
// translucent sparks, a score text, and an opaque panel (hidden at first)
// that covers the left half of the view with one world sprite entirely under
// it and another peeking out by a pixel.
struct TestScene {
  engine::GameObject* gem = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Text* score = nullptr;
  engine::SpriteRenderer* under = nullptr;
};

void Build(engine::Scene& s, TestScene& out) {
  s.CreateGameObject("Main Camera").AddComponent<engine::Camera>().backgroundColor = Color(0.1f, 0.1f, 0.2f);
  s.CreateGameObject("Sky").AddComponent<engine::SpriteRenderer>(
      Box(-10, -1, 10, 5.625f, Color(0.4f, 0.7f, 0.9f), Color(0.8f, 0.9f, 0.9f)));  // the camera's colour below
  auto& tower = s.CreateGameObject("Tower");
  tower.AddComponent<engine::SpriteRenderer>(Box(-1, -5, 1, 1, Color(0.6f, 0.6f, 0.6f), Color(0.4f, 0.4f, 0.4f)))
      .sortingOrder = 1;
  auto& under = s.CreateGameObject("Under");
  out.under = &under.AddComponent<engine::SpriteRenderer>(Box(-8, -2, -6, 2, Color(1, 0, 1), Color(1, 0, 1)));
  out.under->sortingOrder = 2;
  // Its right edge a pixel right of x = 0, where the panel ends.
  auto& peek = s.CreateGameObject("Peek");
  peek.AddComponent<engine::SpriteRenderer>(Box(-3, 3, 1.0f / 32, 4, Color(0, 1, 0), Color(0, 1, 0))).sortingOrder = 2;
  auto& gem = s.CreateGameObject("Gem");
  gem.AddComponent<engine::SpriteRenderer>(Gem()).sortingOrder = 3;
  gem.transform().SetLocalPosition(Vector2{4, 0});
  out.gem = &gem;
  auto& sparks = gem.AddComponent<engine::ParticleSystem>();
  sparks.settings.maxParticles = 20;
  sparks.Emit(12);

  auto& canvas = s.CreateGameObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& panel = s.CreateGameObject("Panel", &canvas);
  panel.AddComponent<engine::RectTransform>(Vector2{640, 720});
  panel.AddComponent<engine::Image>(Color(0.2f, 0.3f, 0.2f));
  panel.transform().SetLocalPosition(Vector2{-320, 0});
  panel.SetActive(false);
  out.panel = &panel;
  auto& label = s.CreateGameObject("Score", &canvas);
  label.AddComponent<engine::RectTransform>(Vector2{300, 80});
  label.transform().SetLocalPosition(Vector2{400, 300});
  out.score = &label.AddComponent<engine::Text>();
  out.score->fontSize = 48;
  out.score->outlineColor = Color(0, 0, 0);
  out.score->outlineWidth = 2;
  out.score->SetText("Score 10");
}

class FrontendRetainedRender : public ::testing::Test {
protected:
  platform::Logger log;
  platform::RandomSource random{1};
  engine::Engine engine{log, random};
  TestScene scene;

  void SetUp() override {
    engine.sceneManager().Register("Test", [this](engine::Scene& s) { Build(s, scene); });
    ASSERT_TRUE(engine.sceneManager().LoadSceneNow("Test"));
  }

  // An offscreen output with its own renderer.
  struct Output : frontend::testing::SoftwareOutput {
    Output() : SoftwareOutput(kW, kH) {}
  };

  frontend::RgbaImage Capture(SDL_Renderer* renderer) {
    frontend::RgbaImage image;
    EXPECT_EQ(frontend::CaptureRenderer(renderer, kW, kH, image), "");
    return image;
  }

  // The picture the current scene gives when drawn whole on a fresh output.
  frontend::RgbaImage Whole() {
    Output out;
    frontend::SceneRenderer fresh(out.renderer, "/usr/share/fonts/truetype/dejavu", log);
    fresh.Render(engine.activeScene(), kW, kH, Color::black());
    EXPECT_TRUE(fresh.stats().fullRedraw);
    return Capture(out.renderer);
  }
};

::testing::AssertionResult SamePicture(const frontend::RgbaImage& a, const frontend::RgbaImage& b) {
  if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "sizes differ";
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    if (a.pixels[i] != b.pixels[i] && differ++ == 0) first = i / 4;
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " channel values differ, the first at pixel ("
                                       << first % static_cast<size_t>(a.width) << ", "
                                       << first / static_cast<size_t>(a.width) << ")";
}

TEST_F(FrontendRetainedRender, HiddenDrawsAreSkippedAndWhatPeeksOutIsNot) {
  scene.panel->SetActive(true);
  Output out;
  frontend::SceneRenderer renderer(out.renderer, "/usr/share/fonts/truetype/dejavu", log);
  renderer.Render(engine.activeScene(), kW, kH, Color::black());
  // The sky's left half is under the panel but its right half is not; the
  // magenta sprite lies wholly under it.
  EXPECT_GE(renderer.stats().drawsCulled, 1);
  const frontend::RgbaImage shot = Capture(out.renderer);
  auto at = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
    return std::array<int, 3>{shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]};
  };
  EXPECT_EQ(at(100, 180), (std::array<int, 3>{51, 77, 51})) << "the panel, not the magenta sprite";
  // The green sprite's last column of pixels (x = 320) shows beside the panel.
  EXPECT_EQ(at(320, 68), (std::array<int, 3>{0, 255, 0}));

  // Hiding the panel brings the magenta sprite back.
  scene.panel->SetActive(false);
  renderer.Render(engine.activeScene(), kW, kH, Color::black());
  EXPECT_EQ(renderer.stats().drawsCulled, 0);
}

TEST_F(FrontendRetainedRender, RedrawingOnlyWhatChangedGivesTheWholeFramesPicture) {
  Output out;
  frontend::SceneRenderer renderer(out.renderer, "/usr/share/fonts/truetype/dejavu", log);
  renderer.SetRetainedOutput(true);
  renderer.Render(engine.activeScene(), kW, kH, Color::black());
  EXPECT_TRUE(renderer.stats().fullRedraw) << "nothing to build on yet";

  // Nothing changed: nothing is drawn.
  renderer.Render(engine.activeScene(), kW, kH, Color::black());
  EXPECT_FALSE(renderer.stats().fullRedraw);
  EXPECT_EQ(renderer.stats().damagedPixels, 0);
  EXPECT_EQ(renderer.stats().geometryCalls, 0);

  // Each step changes a little; each picture must equal a whole redraw.
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"the gem and its sparks move",
       [&] {
         scene.gem->transform().SetLocalPosition(Vector2{4.4f, 0.3f});
       }},
      {"the score changes", [&] { scene.score->SetText("Score 20"); }},
      {"the gem goes behind the tower, half below the sky",
       [&] {
         scene.gem->transform().SetLocalPosition(Vector2{0.5f, -1});
         scene.gem->GetComponent<engine::SpriteRenderer>()->sortingOrder = 0;
       }},
      {"the gem turns pale", [&] { scene.gem->GetComponent<engine::SpriteRenderer>()->color = Color(1, 1, 1, 0.5f); }},
      {"the gem takes other art in the same place",
       [&] {
         scene.gem->GetComponent<engine::SpriteRenderer>()->art =
             Box(-0.5f, -0.5f, 0.5f, 0.5f, Color(0.2f, 0.9f, 0.3f), Color(0.1f, 0.5f, 0.2f));
       }},
      {"a sprite disappears", [&] { scene.under->gameObject().SetActive(false); }},
  };
  for (const Step& step : steps) {
    step.change();
    renderer.Render(engine.activeScene(), kW, kH, Color::black());
    EXPECT_FALSE(renderer.stats().fullRedraw) << step.what;
    EXPECT_GT(renderer.stats().damagedPixels, 0) << step.what;
    EXPECT_LT(renderer.stats().damagedPixels, kW * kH / 2) << step.what;
    EXPECT_TRUE(SamePicture(Capture(out.renderer), Whole())) << step.what;
  }

  // A lost output (a resize, an expose) is drawn whole again.
  renderer.InvalidateRetained();
  renderer.Render(engine.activeScene(), kW, kH, Color::black());
  EXPECT_TRUE(renderer.stats().fullRedraw);
  // So is a new fill colour.
  renderer.Render(engine.activeScene(), kW, kH, Color(1, 0, 0));
  EXPECT_TRUE(renderer.stats().fullRedraw);
}

}  // namespace
