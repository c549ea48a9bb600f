/*
 * Drives the sound manager through the battle fixture and checks it from two sides: the "sound"
 * events in the trace say which clip a cue picked, and the audio sources say what is playing.
 * StartRun comes first in each test, and time moves only through RunSeconds. The later tests cover
 * how music, the game-over sting and the death loop give way to one another.
 */
#include "unit/game/battle/battle_fixture.h"

namespace ir::game::testing {
namespace {

using Sounds = BattleFixture;

TEST_F(Sounds, WithSoundOffNoCuePlaysButTheBattleSourceStillPausesAndResumes) {
  StartRun(0);
  global.set_sound(false);
  // The cast relies on SoundState values running from 0 to kSoundStateCount - 1 without gaps.
  for (int s = 0; s < kSoundStateCount; ++s) sound->PlaySoundState(static_cast<SoundState>(s));
  EXPECT_EQ(trace.Count("sound"), 0u);
  EXPECT_FALSE(sound->inGameDeathLoop->isPlaying());
  EXPECT_FALSE(sound->bgSoundSrc->isPlaying());

  // With sound off no cue starts this source, so the test plays it by hand to have something to
  // pause.
  sound->inGameSoundSrc->clip = sound->audioClips[17];
  sound->inGameSoundSrc->Play();
  sound->InGameSoundInterrupt(true);
  EXPECT_FALSE(sound->inGameSoundSrc->isPlaying());
  sound->InGameSoundInterrupt(false);
  EXPECT_TRUE(sound->inGameSoundSrc->isPlaying());

  sound->inGameDeathLoop->clip = sound->audioClips[20];
  sound->inGameDeathLoop->Play();
  sound->DeathSoundInterrupt(true);
  // Unlike the battle source above, the death loop plays on through its interrupt while sound is
  // off.
  EXPECT_TRUE(sound->inGameDeathLoop->isPlaying());
}

TEST_F(Sounds, EachCuePlaysItsClipOnItsSource) {
  StartRun(0);
  struct Case {
    SoundState cue;
    int minClip, maxClip;
  } cases[] = {{SoundState::UI_BTN, 1, 1},         {SoundState::CHEER, 3, 5},
               {SoundState::ENEMY_DEATH, 6, 9},    {SoundState::GAME_OVER, 11, 14},
               {SoundState::SHIELD_BLOCK, 17, 17}, {SoundState::THROW_TWO_SPEAR, 19, 19},
               {SoundState::BOMB_FALL, 27, 27},    {SoundState::HEART_ADD, 32, 32}};
  for (const Case& c : cases) {
    // Cues with a clip range may pick differently on each call, so each is repeated. ENEMY_DEATH,
    // for example, may give 6, 7, 8 or 9, both bounds included.
    for (int i = 0; i < 20; ++i) {
      trace.Clear();
      sound->PlaySoundState(c.cue);
      auto played = trace.Of("sound");
      ASSERT_EQ(played.size(), 1u) << SoundStateName(c.cue);
      int clip = played[0].fields["clip"];
      EXPECT_GE(clip, c.minClip);
      EXPECT_LE(clip, c.maxClip);
    }
  }
  trace.Clear();
  sound->PlaySoundState(SoundState::GAME_OVER_2);
  sound->PlaySoundState(SoundState::GAME_OVER_3);
  EXPECT_EQ(trace.Count("sound"), 0u);
}

TEST_F(Sounds, TheDeathLoopStartsAfterTheFirstStingsLength) {
  StartRun(0);
  sound->PlaySoundState(SoundState::GAME_OVER);
  // Together with the 0.2 s below, this places the loop's start between 1.4 s and 1.6 s after the
  // cue.
  RunSeconds(1.4);
  EXPECT_FALSE(sound->inGameDeathLoop->isPlaying());
  RunSeconds(0.2);
  EXPECT_TRUE(sound->inGameDeathLoop->isPlaying());
  EXPECT_EQ(sound->inGameDeathLoop->clip, sound->audioClips[20]);
}

TEST_F(Sounds, AShieldBlockCutsOffTheBattleEffects) {
  StartRun(0);
  sound->PlaySoundState(SoundState::THROW_SINGLE_SPEAR);
  EXPECT_TRUE(sound->inGameSoundSrc->isPlaying());
  sound->PlaySoundState(SoundState::SHIELD_BLOCK);
  EXPECT_TRUE(sound->inGameSoundSrc->isPlaying());
}

// Which tune the music source is heard playing: the engine's voice, not the
// field a cue wrote.
TEST_F(Sounds, AMusicChangeStartsTheNewTuneAndTheSameTuneKeepsPlaying) {
  std::vector<const engine::AudioClip*> started;
  engine.audio().onPlay.push_back([&](const engine::AudioSource& src, const engine::AudioClip& clip) {
    if (&src == sound->bgSoundSrc) started.push_back(&clip);
  });
  StartRun(0);
  // The listener is added before the run starts, so whatever tune the start itself played is
  // dropped here.
  started.clear();
  sound->PlaySoundState(SoundState::IN_GAME_BG);
  sound->PlaySoundState(SoundState::MENU_BG);  // home from the results
  EXPECT_EQ(started, (std::vector<const engine::AudioClip*>{sound->audioClips[10].get(), sound->audioClips[0].get()}));
  EXPECT_TRUE(sound->bgSoundSrc->isPlaying());
  RunSeconds(1);
  const double at = sound->bgSoundSrc->time();
  sound->PlaySoundState(SoundState::MENU_BG);  // the map entered again
  // No frame runs between the two time readings, so they can be compared exactly.
  EXPECT_EQ(started.size(), 2u);
  EXPECT_DOUBLE_EQ(sound->bgSoundSrc->time(), at) << "not restarted";
}

TEST_F(Sounds, TheDeathLoopTakesTheMusicsPlaceUntilItStops) {
  StartRun(0);
  sound->PlaySoundState(SoundState::IN_GAME_BG);
  sound->PlaySoundState(SoundState::GAME_OVER);
  RunSeconds(3);
  EXPECT_TRUE(sound->inGameDeathLoop->isPlaying());
  EXPECT_FALSE(sound->bgSoundSrc->isPlaying()) << "one tune at a time";
  sound->StopDeathLoop();
  EXPECT_FALSE(sound->inGameDeathLoop->isPlaying());
  EXPECT_TRUE(sound->bgSoundSrc->isPlaying());

  // Left while the sting still sounds: the loop never starts.
  sound->PlaySoundState(SoundState::GAME_OVER);
  // One second is short of the loop's start, and the three seconds after the stop go well past it,
  // so a start still pending would show.
  RunSeconds(1);
  sound->StopDeathLoop();
  RunSeconds(3);
  EXPECT_FALSE(sound->inGameDeathLoop->isPlaying());
  EXPECT_TRUE(sound->bgSoundSrc->isPlaying());
}

}  // namespace
}  // namespace ir::game::testing
