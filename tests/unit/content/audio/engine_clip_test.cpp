/*
 * Checks the conversion of a synthesized float clip to the engine's 16-bit clip, by copy and by
 * move.
 */
#include "content/audio/engine_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace ir::content {
namespace {

TEST(EngineClipTest, CarriesNameFormatAndSamplesAcross) {
  // Levels become 16-bit samples, rounded; beyond full scale they clip.
  SynthClip clip{"probe", 48000, 2, {0.5f, -0.25f, 1.5f, -1.0f}, true};
  const engine::AudioClip copied = ToEngineClip(clip);
  EXPECT_EQ(copied.name, "probe");
  EXPECT_EQ(copied.sampleRate, 48000);
  EXPECT_EQ(copied.channels, 2);
  // Full scale is 32767: 0.5 gives 16383.5, rounded to 16384, and -1.0 gives -32767, not -32768.
  EXPECT_EQ(copied.samples, (std::vector<int16_t>{16384, -8192, 32767, -32767}));
  EXPECT_EQ(copied.frames(), 2u);
  EXPECT_DOUBLE_EQ(copied.length(), clip.Seconds());

  // The move comes last because it empties the source.
  const engine::AudioClip moved = ToEngineClip(std::move(clip));
  EXPECT_EQ(moved.samples, copied.samples);
  EXPECT_EQ(moved.name, "probe");
  EXPECT_TRUE(clip.samples.empty());  // NOLINT(bugprone-use-after-move): released on purpose
}

}  // namespace
}  // namespace ir::content
