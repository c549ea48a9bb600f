/*
 * Checks WriteWav by writing small clips to disk and judging the result from the raw bytes or the
 * error text. The success test reads the whole file back and decodes it with the little helpers
 * below, so no second WAV reader is involved. The refusal test feeds it bad clips and a bad path.
 */
#include "content/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ir::content {
namespace {

std::filesystem::path TempDir() {
  const char* tmp = std::getenv("IR_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(tmp != nullptr ? tmp : "test-tmp") / "wav_writer";
  std::filesystem::create_directories(dir);
  return dir;
}

std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: bytes 80 BB 00 00 give 0xBB80, 48000. Each byte is widened before shifting, since
// a promoted int would overflow at << 24 for bytes of 0x80 and up.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<unsigned char>& b, std::size_t at) {
  const auto first = b.begin() + static_cast<std::ptrdiff_t>(at);
  return std::string(first, first + 4);
}

TEST(WavWriterTest, WritesA16BitPcmHeaderAndClampedSamples) {
  SynthClip clip{"probe", 48000, 2, {0.0f, 0.5f, -1.0f, 2.0f, -0.25f, 1.0f}, false};
  const auto path = TempDir() / "probe.wav";
  std::string error;
  ASSERT_TRUE(WriteWav(clip, path.string(), &error)) << error;
  const std::vector<unsigned char> b = ReadAll(path);
  // Fatal on purpose: the helpers index without bounds checks, so the reads below need all 56
  // bytes (44 of header, six samples of two bytes).
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(Tag(b, 0), "RIFF");
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(Tag(b, 8), "WAVE");
  EXPECT_EQ(Tag(b, 12), "fmt ");
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1u);          // PCM
  EXPECT_EQ(U16(b, 22), 2u);          // channels
  EXPECT_EQ(U32(b, 24), 48000u);      // sample rate
  EXPECT_EQ(U32(b, 28), 48000u * 4);  // bytes per second
  EXPECT_EQ(U16(b, 32), 4u);          // bytes per frame
  EXPECT_EQ(U16(b, 34), 16u);         // bits
  EXPECT_EQ(Tag(b, 36), "data");
  EXPECT_EQ(U32(b, 40), 12u);
  // Samples scale by 32767 and round: 0.5 gives 16383.5, stored as 16384, and -0.25 gives
  // -8191.75, stored as -8192. The 2.0 is clamped to 1.0 first.
  const std::vector<std::int16_t> expected{0, 16384, -32767, 32767, -8192, 32767};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44 + 2 * i)), expected[i]) << "sample " << i;
  }
}

TEST(WavWriterTest, RefusesMalformedClipsAndUnwritablePathsWithAMessage) {
  const auto dir = TempDir();
  struct Case {
    const char* what;
    SynthClip clip;
    std::filesystem::path path;
  };
  // Each case breaks one thing only; the first has three samples, which two channels cannot share
  // evenly.
  const std::vector<Case> cases{
      {"odd stereo", SynthClip{"odd", 48000, 2, {0.1f, 0.2f, 0.3f}, false}, dir / "odd.wav"},
      {"no channels", SynthClip{"none", 48000, 0, {0.1f}, false}, dir / "none.wav"},
      {"bad rate", SynthClip{"rate", 0, 1, {0.1f}, false}, dir / "rate.wav"},
      {"missing folder", SynthClip{"lost", 48000, 1, {0.1f}, false}, dir / "no-such-folder" / "lost.wav"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so an earlier message cannot satisfy the checks.
    std::string error;
    EXPECT_FALSE(WriteWav(c.clip, c.path.string(), &error)) << c.what;
    EXPECT_NE(error.find(c.clip.name), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.path.string()), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
  }
}

}  // namespace
}  // namespace ir::content
