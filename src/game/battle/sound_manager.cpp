/*
 * Maps each cue to a clip index and an audio source and plays it if sound is switched on.
 * PlaySoundState is the entrance: short cues go through OneShot and background tunes through
 * Music, and both trace a cue only when it really starts. The game-over cue leads on to the death
 * loop through a delayed Call_Death_Drama, which enters PlaySoundState again. That loop pauses the
 * background tune, and StopDeathLoop is what lets it continue.
 */
#include "game/battle/sound_manager.h"

#include <array>

namespace ir::game {

namespace {
// Indexed by the numeric value of SoundState, so the order must follow the enum. A name left out
// would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, kSoundStateCount> kNames{"MENU_BG",
                                                                "UI_BTN",
                                                                "PLAY_BTN",
                                                                "CHEER",
                                                                "ENEMY_DEATH",
                                                                "IN_GAME_BG",
                                                                "GAME_OVER",
                                                                "GAME_OVER_LOOP",
                                                                "GAME_OVER_2",
                                                                "GAME_OVER_3",
                                                                "JUMP",
                                                                "SHIELD_BTN",
                                                                "SHIELD_BLOCK",
                                                                "THROW_SINGLE_SPEAR",
                                                                "THROW_TWO_SPEAR",
                                                                "REVIVE",
                                                                "HIGH_SCORE",
                                                                "DRAGON_SPIT",
                                                                "DRAGON_MOAN",
                                                                "DRAGON_ROAR",
                                                                "DRAGON_WINGS_FLAP",
                                                                "BOMB_FALL",
                                                                "BOMB_BLAST_HERO",
                                                                "BOMB_BLAST_ENEMY",
                                                                "HERO_BURN",
                                                                "DISABLE_BTN",
                                                                "HEART_ADD"};
}  // namespace

std::string_view SoundStateName(SoundState state) {
  // A negative value becomes a huge unsigned number here, so the one comparison below catches both
  // ends.
  auto i = static_cast<size_t>(state);
  return i < kNames.size() ? kNames[i] : std::string_view("UNKNOWN");
}

void SoundManager::Awake() {
  RegisterMethod("Call_Death_Drama", [this] { Call_Death_Drama(); });
}

std::shared_ptr<const engine::AudioClip> SoundManager::Clip(int index) const {
  // The sign is tested before the cast, which would turn -1 into a huge index. Callers take a null
  // clip as nothing to play, so a short clip list means silence, not a failure.
  if (index < 0 || static_cast<size_t>(index) >= audioClips.size()) return nullptr;
  return audioClips[static_cast<size_t>(index)];
}

void SoundManager::Report(SoundState cue, int clip) {
  // Tested before the JSON object is built, so a disabled trace costs no allocation.
  if (!trace_.Enabled()) return;
  // Field by field: a braced list builds and copies a pair array per field.
  nlohmann::json fields(nlohmann::json::value_t::object);
  fields["cue"] = SoundStateName(cue);
  fields["clip"] = clip;
  trace_.Event("sound", fields);
}

void SoundManager::OneShot(engine::AudioSource* source, int clip, SoundState cue) {
  auto c = Clip(clip);
  if (!source || !c) return;
  source->PlayOneShot(c);
  Report(cue, clip);
}

void SoundManager::Music(engine::AudioSource* source, int clip, SoundState cue) {
  if (!source) return;
  auto c = Clip(clip);
  // Assigning another clip ends the one playing, so the new tune starts; the
  // same tune again keeps playing where it is.
  const bool swapped = source->clip != c;
  // The comparison above has to come before this assignment, or a change of tune would never be
  // noticed. A null clip empties the source and starts nothing.
  source->clip = c;
  source->loop = true;
  // Asking for IN_GAME_BG twice starts clip 10 once; coming from MENU_BG, clip 0 is swapped for 10
  // and playback starts anew.
  if (c && (swapped || !source->isPlaying())) {
    source->Play();
    Report(cue, clip);
  }
}

void SoundManager::PlaySoundState(SoundState state) {
  // With sound off a cue is dropped, not kept for later, and GAME_OVER then schedules no death
  // loop either.
  if (!global_.sound()) return;
  switch (state) {
    case SoundState::MENU_BG: Music(bgSoundSrc, 0, state); break;
    case SoundState::UI_BTN: OneShot(tapSoundSrc, 1, state); break;
    case SoundState::PLAY_BTN: OneShot(tapSoundSrc, 2, state); break;
    // The upper bound is exclusive: cheers use clips 3 to 5, enemy deaths 6 to 9 and the game-over
    // sting 11 to 14, so adding a variant shifts the indices after it.
    case SoundState::CHEER: OneShot(inGameSoundSrc, random_.Range(3, 6), state); break;
    case SoundState::ENEMY_DEATH: OneShot(inGameSoundSrc, random_.Range(6, 10), state); break;
    case SoundState::IN_GAME_BG: Music(bgSoundSrc, 10, state); break;
    case SoundState::GAME_OVER: {
      OneShot(inGameSoundSrc, random_.Range(11, 15), state);
      auto first = Clip(11);
      // The loop follows after the length of clip 11, or a delay of zero if that slot is empty.
      // Waiting through Invoke lets StopDeathLoop call it off.
      Invoke("Call_Death_Drama", first ? static_cast<float>(first->length()) : 0.0f);
      break;
    }
    case SoundState::GAME_OVER_LOOP: {
      auto c = Clip(20);
      // Leaving here, before the pause below, keeps the battle tune playing when there is no loop
      // to replace it.
      if (!inGameDeathLoop || !c) break;
      inGameDeathLoop->clip = c;
      inGameDeathLoop->loop = true;
      // The death loop is the music now: the tune of the battle waits under it.
      if (bgSoundSrc) bgSoundSrc->Pause();
      inGameDeathLoop->Play();
      Report(state, 20);
      break;
    }
    // Accepted but silent: these two cues start no clip and leave no trace.
    case SoundState::GAME_OVER_2:
    case SoundState::GAME_OVER_3: break;
    case SoundState::JUMP: OneShot(tapSoundSrc, 15, state); break;
    case SoundState::SHIELD_BTN: OneShot(tapSoundSrc, 16, state); break;
    case SoundState::SHIELD_BLOCK:
      // Cuts whatever this source still plays so that the block stands out; after OneShot it would
      // silence the block itself.
      if (inGameSoundSrc) inGameSoundSrc->Stop();
      OneShot(inGameSoundSrc, 17, state);
      break;
    case SoundState::THROW_SINGLE_SPEAR: OneShot(inGameSoundSrc, 18, state); break;
    case SoundState::THROW_TWO_SPEAR: OneShot(inGameSoundSrc, 19, state); break;
    case SoundState::REVIVE: OneShot(inGameSoundSrc, 21, state); break;
    case SoundState::HIGH_SCORE: OneShot(inGameSoundSrc, 22, state); break;
    case SoundState::DRAGON_SPIT: OneShot(dragonSoundSrc, 23, state); break;
    case SoundState::DRAGON_MOAN: OneShot(dragonSoundSrc, 24, state); break;
    case SoundState::DRAGON_ROAR: OneShot(dragonSoundSrc, 25, state); break;
    case SoundState::DRAGON_WINGS_FLAP: OneShot(dragonSoundSrc, 26, state); break;
    case SoundState::BOMB_FALL: OneShot(inGameSoundSrc, 27, state); break;
    case SoundState::BOMB_BLAST_HERO: OneShot(inGameSoundSrc, 28, state); break;
    case SoundState::BOMB_BLAST_ENEMY: OneShot(inGameSoundSrc, 29, state); break;
    // Played on the dragon's source, so neither the Stop of SHIELD_BLOCK nor InGameSoundInterrupt
    // touches it.
    case SoundState::HERO_BURN: OneShot(dragonSoundSrc, 30, state); break;
    case SoundState::DISABLE_BTN: OneShot(inGameSoundSrc, 31, state); break;
    case SoundState::HEART_ADD: OneShot(coinAddSoundSrc, 32, state); break;
  }
}

void SoundManager::InGameSoundInterrupt(bool isPause) {
  if (!inGameSoundSrc) return;
  if (isPause) {
    // Only a playing source is paused; the other sources, music included, are left alone.
    if (inGameSoundSrc->isPlaying()) inGameSoundSrc->Pause();
  } else {
    inGameSoundSrc->UnPause();
  }
}

void SoundManager::DeathSoundInterrupt(bool isPause) {
  if (!global_.sound() || !inGameDeathLoop) return;
  if (isPause)
    inGameDeathLoop->Pause();
  else
    inGameDeathLoop->UnPause();
}

void SoundManager::StopDeathLoop() {
  CancelInvoke("Call_Death_Drama");  // left before the sting ended: no loop later
  // Together with the cancel above this covers both stages of the sequence: a loop still waiting
  // and one already playing.
  if (inGameDeathLoop && inGameDeathLoop->isPlaying()) inGameDeathLoop->Stop();
  if (bgSoundSrc) bgSoundSrc->UnPause();
}

// Going through PlaySoundState checks the sound setting again, so switching sound off during the
// wait keeps the loop from starting.
void SoundManager::Call_Death_Drama() { PlaySoundState(SoundState::GAME_OVER_LOOP); }

}  // namespace ir::game
