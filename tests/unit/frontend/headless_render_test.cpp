// Renders small known scenes with the headless frontend (software renderer,
// no display) and checks the PNG it writes at a few places.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "frontend/frontend.h"
#include "frontend/headless/png_io.h"
#include "platform/log.h"
#include "platform/random_source.h"

using namespace ir;
using engine::Color;
using engine::Vector2;

namespace {

// Gives a test its own empty directory. Whatever an earlier run left there is deleted, so a stale
// file cannot satisfy an existence check, and two tests must not share a name.
std::filesystem::path TempDir(const std::string& name) {
  const char* base = std::getenv("IR_TEST_TMP");
  auto dir = std::filesystem::path(base ? base : "/tmp") / "frontend" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A rectangle as a single polygon, in units relative to the object that carries it. The one colour
// entry stands for all four corners.
std::shared_ptr<engine::VectorArt> Box(float x0, float y0, float x1, float y1, Color c) {
  auto art = std::make_shared<engine::VectorArt>();
  engine::VectorPolygon p;
  p.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  p.colors = {c};
  art->polygons.push_back(p);
  return art;
}

struct Rgb {
  int r, g, b;
};

// Rows run from the top without padding, four bytes to a pixel; alpha is skipped. There is no
// bounds check, so callers confirm the image size first.
Rgb At(const frontend::RgbaImage& img, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
  return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tol = 3) {
  // The tolerance applies to each channel on its own, which leaves room for rounding but not for a
  // mix-up of two scene colours.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

// The camera's background and the colour outside its view differ clearly, so a sample tells which
// of the two was drawn.
const Rgb kBackground{20, 40, 80};
const Rgb kFill{200, 120, 0};

// The known scene: a camera, two overlapping world squares, and a canvas
// with a plain image, a half-filled image, a hidden image and a text with a
// red colour run.
void BuildKnownScene(engine::Scene& scene) {
  auto& cam = scene.CreateGameObject("Main Camera").AddComponent<engine::Camera>();
  cam.backgroundColor = Color::RGBA8(kBackground.r, kBackground.g, kBackground.b);

  // 64 canvas units per world unit: (-8..-6, -1..1) -> pixels x 128..256, y 296..424.
  auto& red = scene.CreateGameObject("Red");
  // A world point lands at pixel x = 640 + 64 * x and y = 360 - 64 * y, so the left edge at -7 - 1
  // = -8 gives 128.
  red.AddComponent<engine::SpriteRenderer>(Box(-1, -1, 1, 1, Color(1, 0, 0))).sortingOrder = 0;
  red.transform().SetLocalPosition(Vector2{-7, 0});
  // On top by its sorting order though created first: pixels x 192..320, y 328..392.
  auto& green = scene.CreateGameObject("Green");
  green.AddComponent<engine::SpriteRenderer>(Box(-1, -0.5f, 1, 0.5f, Color(0, 1, 0))).sortingOrder = 5;
  green.transform().SetLocalPosition(Vector2{-6, 0});
  // Created last but sorted lowest, so drawing in creation order would fail the test. It spans
  // pixels x 288..352, y 344..376: green covers it up to 320, and the rest stays visible.
  scene.CreateGameObject("Under")
      .AddComponent<engine::SpriteRenderer>(Box(-5.5f, -0.25f, -4.5f, 0.25f, Color(1, 1, 1)))
      .sortingOrder = -1;  // hidden below green

  // Children of the canvas are placed in canvas units from its centre with y upwards; at 1280x720
  // one unit is one pixel.
  auto& canvasObj = scene.CreateGameObject("Canvas");
  canvasObj.AddComponent<engine::Canvas>();
  auto& blue = scene.CreateGameObject("Blue", &canvasObj);
  blue.AddComponent<engine::RectTransform>(Vector2{200, 100});
  blue.AddComponent<engine::Image>(Color(0, 0, 1));
  blue.transform().SetLocalPosition(Vector2{300, 200});  // pixels x 840..1040, y 110..210

  auto& bar = scene.CreateGameObject("Bar", &canvasObj);
  bar.AddComponent<engine::RectTransform>(Vector2{200, 100});
  auto& barImage = bar.AddComponent<engine::Image>(Color(1, 1, 0));
  barImage.type = engine::ImageType::Filled;
  barImage.fillMethod = engine::FillMethod::Horizontal;
  // Half of the 200 units, counted from the left, fills pixels x 840..940 and leaves 940..1040
  // showing the background.
  barImage.SetFillAmount(0.5f);
  bar.transform().SetLocalPosition(Vector2{300, -150});  // pixels x 840..1040, y 460..560

  auto& hidden = scene.CreateGameObject("Hidden", &canvasObj);
  // The group sits on the same object as the image and must hide it completely, though the image's
  // own colour is opaque.
  hidden.AddComponent<engine::CanvasGroup>().alpha = 0;
  hidden.AddComponent<engine::RectTransform>(Vector2{100, 100});
  hidden.AddComponent<engine::Image>(Color(1, 0, 1));
  hidden.transform().SetLocalPosition(Vector2{-300, 200});  // pixels around (340, 160)

  auto& label = scene.CreateGameObject("Label", &canvasObj);
  label.AddComponent<engine::RectTransform>(Vector2{600, 120});
  auto& text = label.AddComponent<engine::Text>();
  text.fontSize = 80;
  text.fontStyle = engine::FontStyle::Bold;
  // Both runs have the same four letters, so they are equally wide and the colour changes at the
  // middle of the text.
  text.SetText("<color=#FF0000FF>MMMM</color>MMMM");
  label.transform().SetLocalPosition(Vector2{0, -290});  // pixels x 340..940, y 590..710
}

// Loads the known scene for each test and renders it at a chosen size. The log and the random
// source are declared before the engine because it is constructed from them; they also outlive it.
class FrontendHeadlessRender : public ::testing::Test {
protected:
  platform::Logger log;
  std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
  platform::RandomSource random{1};
  engine::Engine engine{log, random};

  void SetUp() override {
    log.AddSink(sink);
    engine.sceneManager().Register("Known", BuildKnownScene);
    // A fatal failure here keeps the test body from running without a scene.
    ASSERT_TRUE(engine.sceneManager().LoadSceneNow("Known"));
  }

  // Renders one frame with a new frontend and reads the picture back from the saved PNG, so
  // writing and reading are tested along with the drawing. An empty image comes back if there is
  // no frontend.
  frontend::RgbaImage Shoot(int w, int h, const std::string& name) {
    frontend::FrontendOptions options;
    options.headless = true;
    options.width = w;
    options.height = h;
    auto fe = frontend::CreateHeadlessFrontend(options, log);
    // ASSERT_NE cannot be used here, since it returns without a value; hence the check and the
    // early return below.
    EXPECT_NE(fe, nullptr);
    if (!fe) return {};
    fe->SetFillColor(Color::RGBA8(kFill.r, kFill.g, kFill.b));
    fe->Render(engine.activeScene());
    const auto path = TempDir(name) / "shot.png";
    EXPECT_EQ(fe->SaveScreenshot(path), "");
    frontend::RgbaImage img;
    EXPECT_EQ(frontend::ReadPng(path, img), "");
    return img;
  }
};

TEST_F(FrontendHeadlessRender, KnownSceneLandsWhereItShould) {
  const auto img = Shoot(1280, 720, "known");
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  EXPECT_TRUE(Near(At(img, 640, 20), kBackground));
  EXPECT_TRUE(Near(At(img, 150, 360), {255, 0, 0}));      // red alone
  // x 240 lies in both red (128..256) and green (192..320), so the sample shows which one was
  // drawn last.
  EXPECT_TRUE(Near(At(img, 240, 360), {0, 255, 0}));      // green over red
  EXPECT_TRUE(Near(At(img, 300, 360), {0, 255, 0}));      // green over the lower white
  EXPECT_TRUE(Near(At(img, 940, 160), {0, 0, 255}));      // plain image
  EXPECT_TRUE(Near(At(img, 340, 360), {255, 255, 255}));  // the lower white beside green
  EXPECT_TRUE(Near(At(img, 880, 510), {255, 255, 0}));    // filled half
  EXPECT_TRUE(Near(At(img, 1000, 510), kBackground));     // empty half
  EXPECT_TRUE(Near(At(img, 340, 160), kBackground));      // group alpha 0

  // The text: red glyph pixels in its left half, white ones in its right half.
  long redX = 0, redN = 0, whiteX = 0, whiteN = 0;
  for (int y = 590; y < 710; ++y)
    for (int x = 340; x < 940; ++x) {
      const Rgb p = At(img, x, y);
      // The limits accept only strongly coloured pixels. The background has red 20 and matches
      // neither test, and blended glyph edges mostly drop out.
      if (p.r > 200 && p.g < 60 && p.b < 90) redX += x, ++redN;
      if (p.r > 200 && p.g > 200 && p.b > 200) whiteX += x, ++whiteN;
    }
  // Besides asking for a fair amount of text, these two keep the averages below from dividing by
  // zero.
  ASSERT_GT(redN, 500);
  ASSERT_GT(whiteN, 500);
  // The mean x of each colour is compared with the centre, 640, so the test does not depend on
  // exact glyph shapes.
  EXPECT_LT(redX / redN, 640);
  EXPECT_GT(whiteX / whiteN, 640);
  EXPECT_FALSE(sink->Contains("texts are not drawn"));
}

TEST_F(FrontendHeadlessRender, EdgesOutsideTheViewTakeTheFillColour) {
  const auto img = Shoot(1280, 1000, "letterbox");  // 16:9 view at y 140..860
  ASSERT_EQ(img.height, 1000);
  EXPECT_TRUE(Near(At(img, 640, 10), kFill));
  EXPECT_TRUE(Near(At(img, 640, 990), kFill));
  EXPECT_TRUE(Near(At(img, 640, 150), kBackground));
  // The red square's row, 360 in a 720 high view, moves down by the 140 pixel bar.
  EXPECT_TRUE(Near(At(img, 150, 140 + 360), {255, 0, 0}));
}

TEST(FrontendHeadless, ScreenshotBeforeAnyFrameIsAnErrorNotAFile) {
  platform::Logger log;
  frontend::FrontendOptions options;
  options.headless = true;
  auto fe = frontend::CreateHeadlessFrontend(options, log);
  ASSERT_NE(fe, nullptr);
  const auto path = TempDir("noframe") / "x.png";
  EXPECT_NE(fe->SaveScreenshot(path), "");
  EXPECT_FALSE(std::filesystem::exists(path));
  // Even a null scene makes a frame, after which the same save succeeds. An empty string means
  // success here.
  fe->Render(nullptr);
  EXPECT_EQ(fe->SaveScreenshot(path), "");
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(FrontendPng, UnreadableFilesAreNamedInTheError) {
  const auto dir = TempDir("png");
  frontend::RgbaImage img;
  const std::string missing = frontend::ReadPng(dir / "missing.png", img);
  EXPECT_NE(missing.find("missing.png"), std::string::npos);
  std::ofstream(dir / "bad.png") << "not a png";
  EXPECT_NE(frontend::ReadPng(dir / "bad.png", img).find("bad.png"), std::string::npos);
  frontend::RgbaImage empty;
  // An image without pixels is refused, and no file may be left behind.
  EXPECT_NE(frontend::WritePng(dir / "empty.png", empty), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

}  // namespace
