#include "content/audio/sound_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/clip_recipes.h"
#include "content/audio/clip_synthesis.h"
#include "content/audio/engine_clip.h"
#include "content/audio/wav_writer.h"
#include "engine/audio.h"

namespace ir::content {
namespace {

// Building all clips takes a few seconds in a debug or sanitizer build, so the suite builds them
// at most once per process, and only for the tests that need the whole list; the others build
// just the clips they look at.
class SoundClipsTest : public ::testing::Test {
protected:
  static void TearDownTestSuite() {
    delete clips_;
    clips_ = nullptr;
  }
  static const std::vector<SynthClip>& Clips() {
    if (clips_ == nullptr) {
      clips_ = new std::vector<SynthClip>(BuildSoundClips());
    }
    return *clips_;
  }

  // One channel of a clip as its own series.
  static std::vector<float> Channel(const SynthClip& clip, int channel) {
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(channel); i < clip.samples.size();
         i += static_cast<std::size_t>(clip.channels)) {
      out.push_back(clip.samples[i]);
    }
    return out;
  }

  // Zero crossings per second over [from, to) seconds of a mono clip: a rough pitch measure.
  static double CrossingRate(const SynthClip& clip, double from, double to) {
    const auto a = static_cast<std::size_t>(from * clip.sampleRate);
    const auto b = std::min(clip.samples.size(), static_cast<std::size_t>(to * clip.sampleRate));
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
      if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) {
        ++crossings;
      }
    }
    return crossings / (static_cast<double>(b - a) / clip.sampleRate);
  }

private:
  static inline std::vector<SynthClip>* clips_ = nullptr;
};

TEST_F(SoundClipsTest, ClipsComeInThePlayersOrderWithLoopsFlaggedAndBuildDeterministically) {
  const std::vector<std::string> expected{
      "menu_music",    "ui_button_tap",   "play_button",      "cheer_1",       "cheer_2",         "cheer_3",
      "enemy_death_1", "enemy_death_2",   "enemy_death_3",    "enemy_death_4", "battle_music",    "death_sting_1",
      "death_sting_2", "death_sting_3",   "death_sting_4",    "jump",          "shield_raise",    "shield_block",
      "spear_throw",   "chariot_volley",  "death_loop_music", "revive",        "high_score",      "dragon_spit",
      "dragon_moan",   "dragon_roar",     "wing_flap",        "bomb_fall",     "bomb_blast_hero", "bomb_blast_enemy",
      "hero_burn",     "disabled_button", "heart_add"};
  ASSERT_EQ(Clips().size(), kSoundClipCount);
  ASSERT_EQ(expected.size(), kSoundClipCount);
  for (std::size_t i = 0; i < kSoundClipCount; ++i) {
    EXPECT_EQ(Clips()[i].name, expected[i]) << "clip " << i;
    const bool music = i == 0 || i == 10 || i == 20;
    EXPECT_EQ(Clips()[i].loop, music) << "clip " << i;
  }
  const std::vector<SynthClip> again = BuildSoundClips();
  ASSERT_EQ(again.size(), Clips().size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].samples, Clips()[i].samples) << Clips()[i].name;
  }
}

TEST_F(SoundClipsTest, LengthOnlyClipsKeepEveryClipsLengthAndFormWithoutSamples) {
  const std::vector<SynthClip> silent = BuildSoundClips(ClipSamples::LengthOnly);
  ASSERT_EQ(silent.size(), Clips().size());
  for (std::size_t i = 0; i < silent.size(); ++i) {
    const SynthClip& heard = Clips()[i];
    EXPECT_TRUE(silent[i].samples.empty()) << heard.name;
    EXPECT_EQ(silent[i].name, heard.name);
    EXPECT_EQ(silent[i].Frames(), heard.Frames()) << heard.name;
    EXPECT_EQ(silent[i].channels, heard.channels) << heard.name;
    EXPECT_EQ(silent[i].sampleRate, heard.sampleRate) << heard.name;
    EXPECT_EQ(silent[i].loop, heard.loop) << heard.name;
  }
}

TEST_F(SoundClipsTest, WorkerThreadsMakeTheSameClipsInListOrder) {
  // Out of order and on three threads, as the game starts them.
  ClipSynthesis synthesis(ClipSamples::LengthOnly, 3);
  const ClipList made = synthesis.Take();
  ASSERT_EQ(made.size(), Clips().size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    ASSERT_TRUE(made[i]) << "clip " << i;
    EXPECT_EQ(made[i]->name, Clips()[i].name);
    EXPECT_EQ(made[i]->frames(), Clips()[i].Frames()) << Clips()[i].name;
    EXPECT_EQ(made[i]->channels, Clips()[i].channels) << Clips()[i].name;
  }
  EXPECT_TRUE(synthesis.notes().empty()) << "no cache without a folder";
}

// Helpers of the well-formedness test, one aspect each.
void ExpectSamplesSane(const SynthClip& clip) {
  EXPECT_EQ(clip.sampleRate, 48000);
  ASSERT_TRUE(clip.channels == 1 || clip.channels == 2);
  ASSERT_FALSE(clip.samples.empty());
  ASSERT_EQ(clip.samples.size() % static_cast<std::size_t>(clip.channels), 0u);
  float peak = 0.0f;
  double sum = 0.0;
  for (float s : clip.samples) {
    ASSERT_TRUE(std::isfinite(s));
    ASSERT_LE(std::fabs(s), 1.0f);
    peak = std::max(peak, std::fabs(s));
    sum += static_cast<double>(s);
  }
  EXPECT_NEAR(peak, kClipPeak, 0.01f);
  EXPECT_LT(std::fabs(sum / static_cast<double>(clip.samples.size())), 0.01) << "DC offset";
  EXPECT_GT(clip.Seconds(), 0.05);
  EXPECT_LT(clip.Seconds(), 16.5);
}

void ExpectSilentEdges(const SynthClip& clip) {
  EXPECT_LT(std::fabs(clip.samples.front()), 1e-4f);
  EXPECT_LT(std::fabs(clip.samples.back()), 1e-4f);
  // The first and last few samples rise from and fall to zero: no click.
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_LT(std::fabs(clip.samples[i]), 0.06f) << "sample " << i;
    EXPECT_LT(std::fabs(clip.samples[clip.samples.size() - 1 - i]), 0.06f) << "sample -" << i + 1;
  }
}

void ExpectSeamlessLoop(const SynthClip& clip, const std::vector<float>& x, int channel) {
  double sq = 0.0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    sq += static_cast<double>(x[i] - x[i - 1]) * static_cast<double>(x[i] - x[i - 1]);
  }
  const double typicalStep = std::sqrt(sq / static_cast<double>(x.size() - 1));
  const double seam = std::fabs(x.front() - x.back());
  EXPECT_LE(seam, std::max(0.02, 4.0 * typicalStep)) << clip.name << " channel " << channel;
  // Music plays from its first sample: the loop must not start in silence.
  double head = 0.0;
  for (std::size_t i = 0; i < 4800; ++i) {
    head = std::max(head, static_cast<double>(std::fabs(x[i])));
  }
  EXPECT_GT(head, 0.05) << clip.name << " channel " << channel;
}

// Also writes every clip to $IR_TEST_TMP/sounds/ (for listening and for sox, see docs/sounds.md)
// and checks each file's size; it shares this test's build of the clips.
TEST_F(SoundClipsTest, EveryClipIsWellFormedOneShotsFadeLoopsWrapAndAllWriteAsWav) {
  for (const SynthClip& clip : Clips()) {
    SCOPED_TRACE(clip.name);
    ExpectSamplesSane(clip);
    if (!clip.loop) {
      ExpectSilentEdges(clip);
      continue;
    }
    EXPECT_EQ(clip.channels, 2);
    EXPECT_GE(clip.Seconds(), 8.0);
    EXPECT_LE(clip.Seconds(), 16.0);
    for (int c = 0; c < clip.channels; ++c) {
      ExpectSeamlessLoop(clip, Channel(clip, c), c);
    }
  }

  const char* tmp = std::getenv("IR_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(tmp != nullptr ? tmp : "test-tmp") / "sounds";
  std::filesystem::create_directories(dir);
  for (std::size_t i = 0; i < Clips().size(); ++i) {
    const SynthClip& clip = Clips()[i];
    // (Built with append: g++ 12 at -O3 warns falsely about chained operator+ on strings.)
    std::string fileName = i < 10 ? "0" : "";
    fileName.append(std::to_string(i)).append("_").append(clip.name).append(".wav");
    const std::filesystem::path file = dir / fileName;
    std::string error;
    ASSERT_TRUE(WriteWav(clip, file.string(), &error)) << error;
    EXPECT_EQ(std::filesystem::file_size(file), 44 + 2 * clip.samples.size()) << clip.name;
  }
}

// The loudest moments of a run through the game's mixer: at a wave end the
// kill's cry, the cheer and the high-score fanfare land on the battle music
// just after the hero's jump; a dragon slain adds its roar. Every cheer with
// every cry, each started at once: summed plainly they reach full scale, the
// mixer keeps every sample under its ceiling. The loudest mix is written to
// $IR_TEST_TMP/mix/wave_end.wav (sox FILE -n stats).
TEST_F(SoundClipsTest, TheLoudestMomentsOfARunDoNotClipInTheMixer) {
  constexpr int kRate = 48000;
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  for (const SynthClip& clip : Clips()) clips.push_back(std::make_shared<engine::AudioClip>(ToEngineClip(clip)));
  struct Cue {
    int clip;
    double at;     // seconds into the moment
    float volume;  // the source's volume in the battle world
  };
  auto mixOf = [&](const std::vector<Cue>& cues, double seconds, size_t* fullScaleUnmixed) {
    engine::Mixer mixer;
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(2 * frames);
    std::vector<double> plain(2 * frames, 0.0);
    uint64_t id = 1;
    std::vector<bool> started(cues.size(), false);
    constexpr size_t kBlock = 480;  // 10 ms, as an audio device asks
    for (size_t f = 0; f < frames; f += kBlock) {
      for (size_t i = 0; i < cues.size(); ++i) {
        if (started[i] || cues[i].at * kRate > static_cast<double>(f)) continue;
        started[i] = true;
        engine::MixerCommand c;
        c.voice = id++;
        c.clip = clips[static_cast<size_t>(cues[i].clip)];
        c.volume = cues[i].volume;
        c.loop = cues[i].clip == 10;
        mixer.Submit({c});
        // The same sound summed plainly, as a mixer without headroom would.
        const engine::AudioClip& clip = *c.clip;
        for (size_t g = f, k = 0; g < frames && k < clip.frames(); ++g, ++k)
          for (int ch = 0; ch < 2; ++ch)
            plain[2 * g + static_cast<size_t>(ch)] +=
                static_cast<double>(cues[i].volume *
                                    static_cast<float>(clip.samples[k * static_cast<size_t>(clip.channels) +
                                                                    static_cast<size_t>(clip.channels == 2 ? ch : 0)]) /
                                    engine::AudioClip::kFullScale);
      }
      mixer.Render(out.data() + 2 * f, std::min(kBlock, frames - f), kRate);
    }
    *fullScaleUnmixed =
        static_cast<size_t>(std::count_if(plain.begin(), plain.end(), [](double v) { return std::fabs(v) >= 1.0; }));
    return out;
  };
  auto peakOf = [](const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
  };
  constexpr float kMusic = 0.55f;  // bgSoundSrc
  size_t unmixedOverall = 0;
  float loudest = 0;
  std::vector<float> loudestMix;
  for (int cheer = 3; cheer <= 5; ++cheer)
    for (int cry = 6; cry <= 9; ++cry) {
      SCOPED_TRACE("cheer " + std::to_string(cheer) + ", cry " + std::to_string(cry));
      size_t unmixed = 0;
      // The music playing, the jump (15), the kill's cry, the cheer and the fanfare (22) of the wave end,
      // the dragon's roar (25) as a slain dragon's.
      const std::vector<Cue> cues{{10, 0, kMusic}, {15, 0.1, 1}, {cry, 0.3, 1},
                                  {cheer, 0.3, 1}, {22, 0.3, 1}, {25, 0.3, 1}};
      const std::vector<float> mix = mixOf(cues, 2.8, &unmixed);
      unmixedOverall += unmixed;
      const float peak = peakOf(mix);
      EXPECT_LE(peak, engine::Mixer::kCeiling);
      EXPECT_GT(peak, 0.5f) << "still loud";
      if (peak > loudest) {
        loudest = peak;
        loudestMix = mix;
      }
    }
  EXPECT_GT(unmixedOverall, 1000u) << "the moment is one that clips when summed plainly";
  // Everything the battle can sound, all at once: still under the ceiling.
  std::vector<Cue> everything{{10, 0, kMusic}, {20, 0, 0.6f}};
  for (int c : {3, 6, 11, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30})
    everything.push_back({c, 0.05, 1});
  size_t unused = 0;
  EXPECT_LE(peakOf(mixOf(everything, 2.0, &unused)), engine::Mixer::kCeiling);

  const char* tmp = std::getenv("IR_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(tmp != nullptr ? tmp : "test-tmp") / "mix";
  std::filesystem::create_directories(dir);
  SynthClip wav;
  wav.name = "wave_end";
  wav.sampleRate = kRate;
  wav.channels = 2;
  wav.samples = loudestMix;
  std::string error;
  EXPECT_TRUE(WriteWav(wav, (dir / "wave_end.wav").string(), &error)) << error;
}

TEST_F(SoundClipsTest, FirstDeathStingTimesTheDeathLoopAndNoStingOutlastsIt) {
  // The death loop starts after clip 11's length whichever sting played.
  const double first = synth::DeathSting(0).Seconds();
  EXPECT_GE(first, 1.5);
  EXPECT_LE(first, 3.5);
  for (int v = 1; v < 4; ++v) {
    EXPECT_LE(synth::DeathSting(v).Seconds(), first) << "sting " << v + 1;
  }
}

TEST_F(SoundClipsTest, VariantsOfOneCueSoundDifferent) {
  const std::vector<std::vector<SynthClip>> groups{
      {synth::Cheer(0), synth::Cheer(1), synth::Cheer(2)},
      {synth::EnemyDeath(0), synth::EnemyDeath(1), synth::EnemyDeath(2), synth::EnemyDeath(3)},
      {synth::DeathSting(0), synth::DeathSting(1), synth::DeathSting(2), synth::DeathSting(3)}};
  for (const auto& group : groups) {
    for (std::size_t a = 0; a < group.size(); ++a) {
      for (std::size_t b = a + 1; b < group.size(); ++b) {
        EXPECT_NE(group[a].samples, group[b].samples) << group[a].name << " vs " << group[b].name;
      }
    }
  }
}

TEST_F(SoundClipsTest, SweepsGoTheRightWay) {
  // The bomb's whistle falls; the jump rises.
  const SynthClip bomb = synth::BombFall();
  EXPECT_GT(CrossingRate(bomb, 0.1, 0.4), 1.5 * CrossingRate(bomb, 0.9, 1.2));
  const SynthClip jump = synth::Jump();
  EXPECT_LT(CrossingRate(jump, 0.005, 0.05), CrossingRate(jump, 0.12, 0.18));
}

}  // namespace
}  // namespace ir::content
