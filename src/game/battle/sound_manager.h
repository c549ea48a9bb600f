#pragma once
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "game/battle/sound_state.h"
#include "game/state/global.h"
#include "platform/random_source.h"
#include "platform/trace.h"

namespace ir::game {

// The one player of every sound of the game. It owns six sources (music, taps,
// battle effects, the death loop, the dragon, the energy counter) and the
// ordered list of 33 clips, decides for each cue which source plays which clip
// (with a random variant where a cue has several) and issues nothing while the
// "sound" preference is off. Each cue that plays is reported to the trace as
// "sound" {"cue": name, "clip": index}.
class SoundManager : public engine::Behaviour {
public:
  static constexpr int kClipCount = 33;

  SoundManager(Global& global, platform::Trace& trace, platform::RandomSource& random)
      : global_(global), trace_(trace), random_(random) {}

  engine::AudioSource* bgSoundSrc = nullptr;
  engine::AudioSource* tapSoundSrc = nullptr;
  engine::AudioSource* inGameSoundSrc = nullptr;
  engine::AudioSource* inGameDeathLoop = nullptr;
  engine::AudioSource* dragonSoundSrc = nullptr;
  engine::AudioSource* coinAddSoundSrc = nullptr;
  // Indexed 0..32; a missing clip makes its cue silent.
  std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;

  void PlaySoundState(SoundState state);
  // Pauses (true) or resumes (false) the battle source; not gated by the preference.
  void InGameSoundInterrupt(bool isPause);
  // While sound is on: pauses or resumes the death loop.
  void DeathSoundInterrupt(bool isPause);
  // Starts the death loop (scheduled by GAME_OVER).
  void Call_Death_Drama();
  // Leaving the death behind (home, retry, revive): the death loop stops, or
  // does not start when the sting is still sounding, and the music that
  // waited under it plays on.
  void StopDeathLoop();

protected:
  void Awake() override;

private:
  std::shared_ptr<const engine::AudioClip> Clip(int index) const;
  void OneShot(engine::AudioSource* source, int clip, SoundState cue);
  void Music(engine::AudioSource* source, int clip, SoundState cue);
  void Report(SoundState cue, int clip);

  Global& global_;
  platform::Trace& trace_;
  platform::RandomSource& random_;
};

}  // namespace ir::game
