#include "content/audio/engine_clip.h"

#include <gtest/gtest.h>

#include <utility>

namespace ir::content {
namespace {

TEST(EngineClipTest, CarriesNameFormatAndSamplesAcross) {
  SynthClip clip{"probe", 48000, 2, {0.1f, -0.2f, 0.3f, -0.4f}, true};
  const engine::AudioClip copied = ToEngineClip(clip);
  EXPECT_EQ(copied.name, "probe");
  EXPECT_EQ(copied.sampleRate, 48000);
  EXPECT_EQ(copied.channels, 2);
  EXPECT_EQ(copied.samples, clip.samples);
  EXPECT_EQ(copied.frames(), 2u);
  EXPECT_DOUBLE_EQ(copied.length(), clip.Seconds());

  const engine::AudioClip moved = ToEngineClip(std::move(clip));
  EXPECT_EQ(moved.samples, copied.samples);
  EXPECT_EQ(moved.name, "probe");
}

}  // namespace
}  // namespace ir::content
