/*
 * Checks that window size and fullscreen survive a save and a load, that unusable files give
 * defaults plus a warning, and that the first window fits the display. Loading hands back settings
 * whatever the file holds, so the tests read the captured log to tell a rejected value from a
 * plain default. Each file test works in a directory of its own name, emptied first, and so
 * depends on no other test or earlier run.
 */
#include "frontend/sdl/window_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/log.h"

using namespace ir::frontend;

namespace {

std::filesystem::path SettingsDir(const std::string& name) {
  const char* base = std::getenv("IR_TEST_TMP");
  auto dir = std::filesystem::path(base ? base : "/tmp") / "frontend" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// caller loads it. Opening it truncates, which lets the cases reuse one file name.
void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

struct Capture {
  ir::platform::Logger log;
  std::shared_ptr<ir::platform::CaptureSink> sink = std::make_shared<ir::platform::CaptureSink>();
  Capture() { log.AddSink(sink); }
};

}  // namespace

TEST(FrontendWindowSettings, SavedSizeAndFullscreenComeBack) {
  const auto file = SettingsDir("roundtrip") / "window.json";
  Capture c;
  WindowSettings s;
  s.width = 1600;
  s.height = 900;
  s.fullscreen = true;
  ASSERT_EQ(s.Save(file), "");
  const WindowSettings back = WindowSettings::Load(file, c.log);
  EXPECT_EQ(back.width, 1600);
  EXPECT_EQ(back.height, 900);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_TRUE(c.sink->Lines().empty());
}

TEST(FrontendWindowSettings, BadFilesFallBackToDefaultsAndSayWhere) {
  const auto dir = SettingsDir("bad");
  struct Case {
    std::string text;
    int w, h;
    bool fullscreen;
    std::string message;
  };
  // Width and height stand or fall together: 1024 with "tall" gives 0 by 0. Fullscreen is judged
  // apart from them, so it stays true beside a width of 100000, and a bad fullscreen leaves 1024
  // by 576 alone.
  const Case cases[] = {
      {"{not json", 0, 0, false, "not valid JSON: line 1, column "},
      {"[1,2]", 0, 0, false, "the top level must be a JSON object"},
      // The warning once wrote the bad value out: a deep one overflowed the stack.
      {"{\"width\": " + std::string(90000, '[') + std::string(90000, ']') + "}", 0, 0, false,
       "nested deeper than 64 levels"},
      {R"({"width": 1e400})", 0, 0, false, "a number is out of range"},
      {R"({"width": 100000, "height": 900, "fullscreen": true})", 0, 0, true, "\"width\" must be a whole number"},
      {R"({"width": 1024, "height": "tall"})", 0, 0, false, "\"height\" must be a whole number"},
      {R"({"width": 1024, "height": 576, "fullscreen": 1})", 1024, 576, false, "\"fullscreen\" must be true or false"},
  };
  for (const auto& k : cases) {
    Capture c;
    const auto file = dir / "window.json";
    Write(file, k.text);
    const WindowSettings s = WindowSettings::Load(file, c.log);
    EXPECT_EQ(s.width, k.w) << k.text;
    EXPECT_EQ(s.height, k.h) << k.text;
    EXPECT_EQ(s.fullscreen, k.fullscreen) << k.text;
    EXPECT_TRUE(c.sink->Contains(k.message)) << k.text;
    EXPECT_TRUE(c.sink->Contains(file.string())) << k.text;
  }
  // A missing file is the normal first start: defaults, with nothing logged.
  Capture quiet;
  EXPECT_EQ(WindowSettings::Load(dir / "missing.json", quiet.log).width, 0);
  EXPECT_TRUE(quiet.sink->Lines().empty());
}

TEST(FrontendWindowSettings, StartSizeFitsTheDisplay) {
  int w = 0, h = 0;
  FitWindowSize(1920, 1050, w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // 90 % of 600 is 540, and 540 * 16 / 9 gives 960.
  FitWindowSize(1366, 600, w, h);  // low screen: 90 % of its height, 16:9
  EXPECT_EQ(h, 540);
  EXPECT_EQ(w, 960);
  FitWindowSize(0, 0, w, h);  // unknown display
  EXPECT_EQ(w, 1280);
}
