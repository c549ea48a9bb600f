// The sound cache: what was written is read back exactly; a file that is
// damaged, cut short, padded, of another build or of another clip count is
// refused with its reason; a missing file is no problem; writing clears the
// caches of other builds. The synthesis reads a usable cache instead of
// making the clips.
#include "content/audio/clip_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "content/audio/clip_synthesis.h"
#include "unit/platform/temp_folder.h"

namespace ir::content {
namespace {

namespace fs = std::filesystem;
using platform::testing::ReadFile;
using platform::testing::TempFolder;

// Makes clips that differ in name, length and channel count, so that a mix-up between neighbours
// shows. Clip i has 6 + 2i samples, rising by 1000 from -7000: clip 0 ends at -2000, clip 4 has 14
// and ends at 6000. The count is always even, so the stereo clips (odd i) hold whole frames.
ClipList SmallClips(std::size_t count) {
  ClipList clips;
  for (std::size_t i = 0; i < count; ++i) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "clip_" + std::to_string(i);
    clip->sampleRate = 48000;
    clip->channels = i % 2 == 0 ? 1 : 2;
    for (int s = 0; s < 6 + static_cast<int>(i) * 2; ++s)
      clip->samples.push_back(static_cast<int16_t>(s * 1000 - 7000));
    clips.push_back(std::move(clip));
  }
  return clips;
}

// Binary mode keeps the bytes untranslated, and the temporary stream closes at the end of the
// statement, so a read that follows sees the whole file.
void PutBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void ExpectSameClips(const ClipList& a, const ClipList& b) {
  // A size mismatch leaves this helper before the loop could index past the shorter list; the
  // calling test itself goes on.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->name, b[i]->name);
    EXPECT_EQ(a[i]->sampleRate, b[i]->sampleRate);
    EXPECT_EQ(a[i]->channels, b[i]->channels);
    EXPECT_EQ(a[i]->samples, b[i]->samples) << a[i]->name;
  }
}

TEST(ClipCache, ReadsBackWhatWasWritten) {
  TempFolder tmp;
  const fs::path path = ClipCachePath(tmp.Path(), "abc123");
  const ClipList clips = SmallClips(5);
  ASSERT_EQ(WriteClipCache(path, "abc123", clips), "");
  // Starting from a non-empty text shows that a successful read clears the problem.
  std::string problem = "unset";
  const std::optional<ClipList> read = ReadClipCache(path, "abc123", 5, problem);
  ASSERT_TRUE(read) << problem;
  EXPECT_EQ(problem, "");
  ExpectSameClips(*read, clips);
}

TEST(ClipCache, AFileThatCannotBeUsedIsRefusedWithItsReason) {
  TempFolder tmp;
  const fs::path& folder = tmp.Path();
  const fs::path path = ClipCachePath(folder, "abc123");
  ASSERT_EQ(WriteClipCache(path, "abc123", SmallClips(5)), "");
  // The intact bytes are kept in memory; each case damages its own copy and overwrites the same
  // file, so the cases do not build on one another.
  const std::string good = ReadFile(path);

  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    std::string buildId;
    std::size_t count;
    std::string problem;
  };
  const Case cases[] = {
      {"a sample byte flipped",
       [](const std::string& whole) {
         std::string b = whole;
         // The flip leaves all lengths intact, so the file still parses to its end and only the
         // checksum can tell.
         b[b.size() - 20] ^= 0x40;
         return b;
       },
       "abc123", 5, "its checksum does not match"},
      {"cut inside a clip", [](const std::string& b) { return b.substr(0, b.size() - 30); }, "abc123", 5,
       "it ends inside clip 4"},
      {"a sample count past the file's end",
       [](const std::string& whole) {
         std::string b = whole;
         // Clip 0's count: after the header (26 bytes), its name (10), rate and channels (8).
         const std::uint64_t huge = 60'000'000;
         // 26 + 10 + 8 = 44, so a change to the header or to the name's encoding moves this
         // offset. The replacement is as long as what it replaces, so the file keeps its size
         // while clip 0 claims far more samples than follow. The expected reason shows that the
         // count is held against the bytes left before the checksum is compared.
         b.replace(44, sizeof huge, reinterpret_cast<const char*>(&huge), sizeof huge);
         return b;
       },
       "abc123", 5, "it ends inside clip 0"},
      {"cut in the checksum", [](const std::string& b) { return b.substr(0, b.size() - 3); }, "abc123", 5,
       "it ends before its checksum"},
      {"a byte after the checksum", [](const std::string& b) { return b + "x"; }, "abc123", 5,
       "it goes on past its checksum"},
      {"another build's id", [](const std::string& b) { return b; }, "def456", 5, "it was made by another build"},
      {"another clip count", [](const std::string& b) { return b; }, "abc123", 6, "it was made by another build"},
      {"not a cache at all", [](const std::string&) { return std::string("hello, world"); }, "abc123", 5,
       "it is not a sound cache"},
      {"an empty file", [](const std::string&) { return std::string(); }, "abc123", 5, "it is not a sound cache"},
  };
  for (const Case& c : cases) {
    PutBytes(path, c.damage(good));
    // Declared inside the loop so that one case's reason cannot pass for the next one's.
    std::string problem;
    EXPECT_FALSE(ReadClipCache(path, c.buildId, c.count, problem)) << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
  }

  // A missing file also returns no clips, so the empty problem text is what sets it apart from a
  // refused one.
  std::string problem = "unset";
  EXPECT_FALSE(ReadClipCache(folder / "none.bin", "abc123", 5, problem));
  EXPECT_EQ(problem, "") << "a missing cache is no problem";
}

TEST(ClipCache, WritingClearsOtherBuildsCachesOnly) {
  TempFolder tmp;
  const fs::path& folder = tmp.Path();
  PutBytes(folder / "sounds-old.bin", "old");
  PutBytes(folder / "notes.txt", "mine");
  ASSERT_EQ(WriteClipCache(ClipCachePath(folder, "new"), "new", SmallClips(2)), "");
  EXPECT_FALSE(fs::exists(folder / "sounds-old.bin"));
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
  EXPECT_TRUE(fs::exists(ClipCachePath(folder, "new")));
  // The two entries are notes.txt and the new cache; a leftover from writing would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no temporary file left";
}

TEST(ClipCache, TheSynthesisTakesAUsableCacheInsteadOfMakingTheClips) {
  // Tiny stand-ins under the build's name: only a cache read can give them.
  TempFolder tmp;
  const fs::path& folder = tmp.Path();
  // The count has to be the full kSoundClipCount, since a cache with another clip count is
  // refused.
  const ClipList cached = SmallClips(kSoundClipCount);
  ASSERT_EQ(WriteClipCache(ClipCachePath(folder, "build-1"), "build-1", cached), "");
  ClipSynthesis synthesis(ClipSamples::Keep, 2, {folder, "build-1"});
  ExpectSameClips(synthesis.Take(), cached);
  ASSERT_EQ(synthesis.notes().size(), 1u);
  EXPECT_EQ(synthesis.notes()[0].line, "sounds: read from " + ClipCachePath(folder, "build-1").string());
}

}  // namespace
}  // namespace ir::content
