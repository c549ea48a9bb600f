#include "content/audio/sound_clips.h"

#include <algorithm>

#include "content/audio/clip_recipes.h"

namespace ir::content {

namespace synth {

SynthClip OneShot(std::string name, Buffer samples, double fadeInSeconds, double fadeOutSeconds) {
  RemoveDc(samples);
  // At least a millisecond at each end: shorter fades click.
  FadeEdges(samples, std::max(fadeInSeconds, 0.001), std::max(fadeOutSeconds, 0.001));
  NormalisePeak(samples, kClipPeak);
  SynthClip clip;
  clip.name = std::move(name);
  clip.sampleRate = kSampleRate;
  clip.channels = 1;
  clip.samples = std::move(samples);
  clip.loop = false;
  return clip;
}

}  // namespace synth

std::vector<SynthClip> BuildSoundClips(ClipSamples samples) {
  std::vector<SynthClip> made;
  made.reserve(kSoundClipCount);
  BuildSoundClips(samples, [&made](SynthClip&& clip) { made.push_back(std::move(clip)); });
  return made;
}

void BuildSoundClips(ClipSamples samples, const std::function<void(SynthClip&&)>& take) {
  using namespace synth;
  // Hands over one clip, keeping only its length when asked to.
  struct Handover {
    const std::function<void(SynthClip&&)>& take;
    bool lengthOnly;
    void push_back(SynthClip clip) {
      if (lengthOnly) {
        clip.silentFrames = clip.Frames();
        clip.samples = {};
      }
      take(std::move(clip));
    }
  } clips{take, samples == ClipSamples::LengthOnly};
  clips.push_back(MenuMusic(samples));          // 0  MENU_BG
  clips.push_back(ButtonTap());          // 1  UI_BTN
  clips.push_back(PlayButton());         // 2  PLAY_BTN
  for (int v = 0; v < 3; ++v) {
    clips.push_back(Cheer(v));           // 3..5  CHEER
  }
  for (int v = 0; v < 4; ++v) {
    clips.push_back(EnemyDeath(v));      // 6..9  ENEMY_DEATH
  }
  clips.push_back(BattleMusic(samples));        // 10 IN_GAME_BG
  for (int v = 0; v < 4; ++v) {
    clips.push_back(DeathSting(v));      // 11..14 GAME_OVER (11 times the death loop)
  }
  clips.push_back(Jump());               // 15 JUMP
  clips.push_back(ShieldRaise());        // 16 SHIELD_BTN
  clips.push_back(ShieldBlock());        // 17 SHIELD_BLOCK
  clips.push_back(SpearThrow());         // 18 THROW_SINGLE_SPEAR
  clips.push_back(ChariotVolley());      // 19 THROW_TWO_SPEAR
  clips.push_back(DeathLoop(samples));          // 20 GAME_OVER_LOOP
  clips.push_back(Revive());             // 21 REVIVE
  clips.push_back(HighScore());          // 22 HIGH_SCORE
  clips.push_back(DragonSpit());         // 23 DRAGON_SPIT
  clips.push_back(DragonMoan());         // 24 DRAGON_MOAN
  clips.push_back(DragonRoar());         // 25 DRAGON_ROAR
  clips.push_back(WingFlap());           // 26 DRAGON_WINGS_FLAP
  clips.push_back(BombFall());           // 27 BOMB_FALL
  clips.push_back(BombBlastHero());      // 28 BOMB_BLAST_HERO
  clips.push_back(BombBlastEnemy());     // 29 BOMB_BLAST_ENEMY
  clips.push_back(HeroBurn());           // 30 HERO_BURN
  clips.push_back(DisabledButton());     // 31 DISABLE_BTN
  clips.push_back(HeartAdd());           // 32 HEART_ADD
}

}  // namespace ir::content
