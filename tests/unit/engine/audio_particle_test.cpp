#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/particle_system.h"
#include "engine_fixture.h"

namespace ir::engine::test {
namespace {

std::shared_ptr<AudioClip> Tone(double seconds, int rate = 1000, float value = 0.5f) {
  auto c = std::make_shared<AudioClip>();
  c->name = "tone";
  c->sampleRate = rate;
  c->samples.assign(static_cast<size_t>(seconds * rate), AudioClip::FromLevel(value));
  return c;
}

class AudioTest : public EngineTest {
protected:
  AudioSource* src = nullptr;
  void SetUp() override { src = &Empty().CreateGameObject("SoundManager").AddComponent<AudioSource>(); }
};

TEST_F(AudioTest, PlaybackStateAdvancesExactlyWithFrames) {
  src->clip = Tone(0.5);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  Frames(14);  // 0.4667 s
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 14.0 / 30, 1e-6);
  Frames(1);  // 0.5 s: the end
  EXPECT_FALSE(src->isPlaying());

  src->pitch = 2;
  src->Play();
  Frames(8);  // 0.2667 s x 2 > 0.5
  EXPECT_FALSE(src->isPlaying());
  src->pitch = 1;

  src->loop = true;
  src->Play();
  Frames(60);
  EXPECT_TRUE(src->isPlaying());
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  double t = src->time();
  Frames(5);
  EXPECT_DOUBLE_EQ(src->time(), t);
  src->UnPause();
  engine.audio().SetListenerPause(true);  // held, still "playing"
  Frames(5);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_DOUBLE_EQ(src->time(), t);
  engine.audio().SetListenerPause(false);
  src->PlayOneShot(Tone(0.1));
  src->Stop();  // stops the one-shot too
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, MixerRendersWhatTheFrameHandedOver) {
  std::vector<std::string> played;
  engine.audio().onPlay.push_back(
      [&](const AudioSource& s, const AudioClip& c) { played.push_back(s.name() + ":" + c.name); });
  std::vector<float> buf(2 * 64, 1.0f);
  engine.mixer().Render(buf.data(), 64, 1000);
  EXPECT_EQ(buf[0], 0.0f);  // silence

  auto stereo = std::make_shared<AudioClip>();
  stereo->name = "stereo";
  stereo->sampleRate = 1000;
  stereo->channels = 2;
  stereo->samples = std::vector<int16_t>(200, 0);
  for (size_t i = 0; i < stereo->samples.size(); i += 2) stereo->samples[i] = AudioClip::FromLevel(0.5f);  // left only
  src->volume = 1.0f;
  src->PlayOneShot(stereo);
  src->PlayOneShot(Tone(1.0, 1000, 1.0f));
  engine.mixer().Render(buf.data(), 64, 1000);
  EXPECT_EQ(buf[0], 0.0f);  // not handed over before the frame ends
  Frames(1);
  // Rendering on another thread, as the audio device does.
  std::thread audio([&] { engine.mixer().Render(buf.data(), 64, 1000); });
  audio.join();
  // Summed with the bus's headroom: (0.5 + 1.0) / 2 on the left, 1.0 / 2 on the right.
  EXPECT_NEAR(buf[0], 1.5f * Mixer::kHeadroom, 1e-4);
  EXPECT_NEAR(buf[1], 1.0f * Mixer::kHeadroom, 1e-6);
  EXPECT_EQ(engine.mixer().activeVoices(), 2u);
  EXPECT_EQ(played, (std::vector<std::string>{"SoundManager:stereo", "SoundManager:tone"}));
  src->Stop();
  Frames(1);
  engine.mixer().Render(buf.data(), 64, 1000);
  EXPECT_EQ(buf[0], 0.0f);
  EXPECT_EQ(engine.mixer().activeVoices(), 0u);
}

// The audio device's thread renders without pause while the game thread
// starts, stops and pauses voices and changes the volume frame after frame
// (tests/tsan.sh runs this under ThreadSanitizer). Once both stop, the
// render thread holds exactly the voices the game left playing.
TEST_F(AudioTest, RendersOnTheAudioThreadWhileTheGameThreadPlays) {
  auto& loop = src->gameObject().scene().CreateGameObject("Music").AddComponent<AudioSource>();
  loop.clip = Tone(0.3);
  loop.loop = true;
  std::atomic<bool> stop{false};
  std::atomic<int> renders{0};
  std::thread audio([&] {
    std::vector<float> buf(2 * 32);
    while (!stop.load()) {
      engine.mixer().Render(buf.data(), 32, 1000);
      renders.fetch_add(1);
    }
  });
  for (int i = 0; i < 300 || renders.load() < 50; ++i) {
    if (i % 3 == 0) src->PlayOneShot(Tone(0.05 + 0.01 * (i % 5)));
    if (i % 11 == 0) src->Stop();
    if (i % 17 == 0) loop.Play();
    if (i % 23 == 0) loop.Pause();
    if (i % 29 == 0) loop.UnPause();
    engine.mixer().SetMasterVolume(static_cast<float>(i % 10) / 10);
    Frames(1);
  }
  src->Stop();
  loop.Play();
  Frames(1);
  stop = true;
  audio.join();
  std::vector<float> buf(2 * 32);
  engine.mixer().Render(buf.data(), 32, 1000);
  EXPECT_EQ(engine.mixer().activeVoices(), 1u);  // the loop alone
  EXPECT_EQ(engine.mixer().queuedCommands(), 0u);
}

TEST_F(AudioTest, AClipKnownByItsLengthTimesLikeOneWithSamplesAndRendersSilence) {
  auto silent = std::make_shared<AudioClip>();
  silent->name = "silent";
  silent->sampleRate = 1000;
  silent->silentFrames = 500;  // 0.5 s, as Tone(0.5)
  src->clip = silent;
  src->Play();
  Frames(14);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 14.0 / 30, 1e-6);
  std::vector<float> buf(2 * 64, 1.0f);
  engine.mixer().Render(buf.data(), 64, 1000);  // must not read samples it does not have
  EXPECT_EQ(buf[0], 0.0f);
  EXPECT_EQ(engine.mixer().activeVoices(), 1u);
  Frames(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, CommandsNobodyRendersFoldToWhatWouldBeSounding) {
  // A headless game or a missing audio device never renders: an hour of
  // sounds must not pile up, and a later Render must still hear the truth.
  auto& effects = src->gameObject().AddComponent<AudioSource>();
  src->clip = Tone(1.0, 1000, 0.5f);
  src->loop = true;
  src->Play();
  for (int frame = 0; frame < 6000; ++frame) {
    effects.PlayOneShot(Tone(0.01));  // ends before the next frame
    effects.volume = frame % 2 ? 1.0f : 0.5f;
    engine.audio().SetListenerPause(frame % 3 == 0);
    Frames(1);
  }
  engine.audio().SetListenerPause(false);
  Frames(1);
  EXPECT_LE(engine.mixer().queuedCommands(), Mixer::kBacklogToFold);
  std::vector<float> buf(2 * 8, 0.0f);
  engine.mixer().Render(buf.data(), 8, 1000);
  EXPECT_EQ(engine.mixer().activeVoices(), 1u);        // only the loop
  EXPECT_NEAR(buf[0], 0.5f * Mixer::kHeadroom, 1e-3);  // heard, not paused
}

// At 48 kHz: a sound below the ceiling passes unchanged (at the bus's
// headroom, 1 ms late); eight full-scale sounds at once never pass the
// ceiling, and the limiter lets go again when they end.
TEST_F(AudioTest, TheMixersLimiterKeepsEveryMixUnderTheCeiling) {
  constexpr int kRate = 48000;
  const size_t late = static_cast<size_t>(std::lround(Mixer::kLookAheadSeconds * kRate)) - 1;
  auto square = [](float level) {
    auto c = std::make_shared<AudioClip>();
    c->name = "square";
    c->sampleRate = kRate;
    for (int i = 0; i < kRate / 2; ++i) c->samples.push_back(AudioClip::FromLevel((i / 60) % 2 ? level : -level));
    return c;
  };
  Mixer mixer;
  auto start = [&](std::shared_ptr<AudioClip> clip, uint64_t id) {
    MixerCommand c;
    c.voice = id;
    c.clip = std::move(clip);
    mixer.Submit({c});
  };
  std::vector<float> out(2 * 4800);
  start(square(0.8f), 1);
  mixer.Render(out.data(), 4800, kRate);
  for (size_t f = 0; f < late; ++f) EXPECT_EQ(out[2 * f], 0.0f) << f;
  for (size_t f = late; f < 4800; ++f)
    ASSERT_NEAR(std::fabs(out[2 * f]), 0.8f * Mixer::kHeadroom, 1e-4) << "unchanged at frame " << f;

  for (uint64_t id = 2; id <= 8; ++id) start(square(1.0f), id);
  float peak = 0, loudEnd = 0;
  for (int block = 0; block < 4; ++block) {
    mixer.Render(out.data(), 4800, kRate);
    for (float v : out) peak = std::max(peak, std::fabs(v));
    loudEnd = std::fabs(out[2 * 4799]);
  }
  EXPECT_LE(peak, Mixer::kCeiling);
  EXPECT_GT(loudEnd, 0.8f * Mixer::kCeiling) << "limited, not silenced";
  // The loud ones stop (0.5 s clips): the quiet one is heard as before.
  for (int block = 0; block < 10; ++block) mixer.Render(out.data(), 4800, kRate);
  EXPECT_EQ(mixer.activeVoices(), 0u);
  start(square(0.8f), 9);
  mixer.Render(out.data(), 4800, kRate);
  EXPECT_NEAR(std::fabs(out[2 * 4000]), 0.8f * Mixer::kHeadroom, 1e-3);
}

TEST_F(EngineTest, ParticlesAreDeterministicAndFollowPlayStop) {
  auto run = [&](uint64_t seed) {
    platform::RandomSource r(seed);
    Engine e(log, r);
    e.sceneManager().Register("S", [](Scene&) {});
    e.sceneManager().LoadSceneNow("S");
    ParticleSettings ps;
    ps.burstCount = 5;
    ps.rateOverTime = 30;
    ps.duration = 0.5f;
    ps.lifetimeMin = ps.lifetimeMax = 1;
    ps.gravity = {0, -9.8f};
    auto& p = e.activeScene()->CreateGameObject("Whoosh").AddComponent<ParticleSystem>(ps);
    p.Play();
    EXPECT_EQ(p.particles().size(), 5u);
    for (int i = 0; i < 15; ++i) e.Frame();  // 0.5 s: the burst and 15 more
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.IsPlaying());
    std::vector<float> xs;
    for (const auto& q : p.particles()) xs.push_back(q.position.x);
    for (int i = 0; i < 31; ++i) e.Frame();
    EXPECT_FALSE(p.IsPlaying());
    return xs;
  };
  auto a = run(3), b = run(3), c = run(4);
  EXPECT_EQ(a.size(), 20u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace ir::engine::test
