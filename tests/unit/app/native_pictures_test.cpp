// The native bridge's pictures in a whole headless run: the gallery call
// makes the app draw an offscreen frame and save it into the data folder's
// screenshots/, and the toast says where.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "engine/scene.h"
#include "game/core/game.h"
#include "game/social/android_native.h"
#include "platform/trace.h"
#include "unit/platform/temp_folder.h"

namespace ir::app {
namespace {

// Keeps the text of each toast event in order of arrival and ignores other types. A toast without
// a text field is kept as an empty string.
struct ToastWatch : platform::Trace {
  std::vector<std::string> toasts;
  void Event(std::string_view type, const nlohmann::json& fields) override {
    if (type == "toast") toasts.push_back(fields.value("text", ""));
  }
  bool Enabled() const override { return true; }
};

TEST(NativePictures, GalleryCallSavesAPictureOfTheWindowAndSaysWhere) {
#if !__has_include(<SDL.h>)
  GTEST_SKIP() << "this build draws no pictures (built without the SDL frontend)";
#endif
  platform::testing::TempFolder tmp;
  AppOptions o;
  o.headless = true;
  o.seed = 3;
  o.dataDir = (tmp.Path() / "data").string();
  o.freshData = true;
  o.seconds = 2;
  // The trace is handed only a raw pointer, so the watch is owned out here, where it outlives the
  // run.
  auto watch = std::make_shared<ToastWatch>();
  std::ostringstream out, err;
  const int code = RunApp(o, out, err, [&](game::Game& game) {
    game.trace().AddListener(watch.get());
    game.engine().sceneManager().sceneLoaded.push_back([&game](engine::Scene& scene) {
      if (scene.name() != "LandscapeScene") return;
      // If no AndroidNative is registered nothing is called, and the test fails later because the
      // picture is not there.
      if (auto native = game.services().resolver.Resolve<game::AndroidNative>()) native->OpenGallery();
    });
  });
  ASSERT_EQ(code, kExitOk) << err.str();
  const std::filesystem::path picture = tmp.Path() / "data" / "screenshots" / "screenshot-0001.png";
  ASSERT_TRUE(std::filesystem::exists(picture));
  std::ifstream in(picture, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
  // The buffer is zeroed, so a file that is too short fails the comparison too.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  ASSERT_FALSE(watch->toasts.empty());
  EXPECT_EQ(watch->toasts.back(), "Screenshot saved to " + picture.string());
}

}  // namespace
}  // namespace ir::app
