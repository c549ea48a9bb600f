#include "content/audio/sound_clips.h"

#include <algorithm>
#include <array>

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

namespace {

using Recipe = SynthClip (*)(ClipSamples);

// The sound player's clip list; the music loops render nothing for a game
// nobody hears.
constexpr std::array<Recipe, kSoundClipCount> kRecipes{
    [](ClipSamples s) { return synth::MenuMusic(s); },  // 0  MENU_BG
    [](ClipSamples) { return synth::ButtonTap(); },     // 1  UI_BTN
    [](ClipSamples) { return synth::PlayButton(); },    // 2  PLAY_BTN
    [](ClipSamples) { return synth::Cheer(0); },        // 3..5  CHEER
    [](ClipSamples) { return synth::Cheer(1); },
    [](ClipSamples) { return synth::Cheer(2); },
    [](ClipSamples) { return synth::EnemyDeath(0); },  // 6..9  ENEMY_DEATH
    [](ClipSamples) { return synth::EnemyDeath(1); },
    [](ClipSamples) { return synth::EnemyDeath(2); },
    [](ClipSamples) { return synth::EnemyDeath(3); },
    [](ClipSamples s) { return synth::BattleMusic(s); },  // 10 IN_GAME_BG
    [](ClipSamples) { return synth::DeathSting(0); },     // 11..14 GAME_OVER (11 times the death loop)
    [](ClipSamples) { return synth::DeathSting(1); },
    [](ClipSamples) { return synth::DeathSting(2); },
    [](ClipSamples) { return synth::DeathSting(3); },
    [](ClipSamples) { return synth::Jump(); },            // 15 JUMP
    [](ClipSamples) { return synth::ShieldRaise(); },     // 16 SHIELD_BTN
    [](ClipSamples) { return synth::ShieldBlock(); },     // 17 SHIELD_BLOCK
    [](ClipSamples) { return synth::SpearThrow(); },      // 18 THROW_SINGLE_SPEAR
    [](ClipSamples) { return synth::ChariotVolley(); },   // 19 THROW_TWO_SPEAR
    [](ClipSamples s) { return synth::DeathLoop(s); },    // 20 GAME_OVER_LOOP
    [](ClipSamples) { return synth::Revive(); },          // 21 REVIVE
    [](ClipSamples) { return synth::HighScore(); },       // 22 HIGH_SCORE
    [](ClipSamples) { return synth::DragonSpit(); },      // 23 DRAGON_SPIT
    [](ClipSamples) { return synth::DragonMoan(); },      // 24 DRAGON_MOAN
    [](ClipSamples) { return synth::DragonRoar(); },      // 25 DRAGON_ROAR
    [](ClipSamples) { return synth::WingFlap(); },        // 26 DRAGON_WINGS_FLAP
    [](ClipSamples) { return synth::BombFall(); },        // 27 BOMB_FALL
    [](ClipSamples) { return synth::BombBlastHero(); },   // 28 BOMB_BLAST_HERO
    [](ClipSamples) { return synth::BombBlastEnemy(); },  // 29 BOMB_BLAST_ENEMY
    [](ClipSamples) { return synth::HeroBurn(); },        // 30 HERO_BURN
    [](ClipSamples) { return synth::DisabledButton(); },  // 31 DISABLE_BTN
    [](ClipSamples) { return synth::HeartAdd(); },        // 32 HEART_ADD
};

// The one-shots' names and lengths (mono, 48 kHz), so that a game nobody
// hears gets them without synthesising a sample. The sound clips' test
// compares every entry with the synthesised clip.
struct OneShotForm {
  const char* name = nullptr;
  std::size_t frames = 0;
};
constexpr std::array<OneShotForm, kSoundClipCount> kOneShotForms{{
    {},  // menu_music: a loop, its length comes from its score
    {"ui_button_tap", 3360},
    {"play_button", 24240},
    {"cheer_1", 105600},
    {"cheer_2", 105600},
    {"cheer_3", 105600},
    {"enemy_death_1", 38880},
    {"enemy_death_2", 22080},
    {"enemy_death_3", 29280},
    {"enemy_death_4", 41280},
    {},  // battle_music: a loop, its length comes from its score
    {"death_sting_1", 124800},
    {"death_sting_2", 115200},
    {"death_sting_3", 110400},
    {"death_sting_4", 120000},
    {"jump", 13440},
    {"shield_raise", 16320},
    {"shield_block", 52800},
    {"spear_throw", 21600},
    {"chariot_volley", 33600},
    {},  // death_loop_music: a loop, its length comes from its score
    {"revive", 105600},
    {"high_score", 110400},
    {"dragon_spit", 31200},
    {"dragon_moan", 67200},
    {"dragon_roar", 96000},
    {"wing_flap", 20160},
    {"bomb_fall", 62400},
    {"bomb_blast_hero", 76800},
    {"bomb_blast_enemy", 52800},
    {"hero_burn", 76800},
    {"disabled_button", 14400},
    {"heart_add", 9600},
}};

}  // namespace

SynthClip MakeSoundClip(std::size_t index, ClipSamples samples) {
  if (samples == ClipSamples::LengthOnly && kOneShotForms.at(index).name) {
    SynthClip clip;
    clip.name = kOneShotForms[index].name;
    clip.sampleRate = synth::kSampleRate;
    clip.silentFrames = kOneShotForms[index].frames;
    return clip;
  }
  SynthClip clip = kRecipes.at(index)(samples);
  if (samples == ClipSamples::LengthOnly) {
    clip.silentFrames = clip.Frames();
    clip.samples = {};
  }
  return clip;
}

std::vector<SynthClip> BuildSoundClips(ClipSamples samples) {
  std::vector<SynthClip> made;
  made.reserve(kSoundClipCount);
  BuildSoundClips(samples, [&made](SynthClip&& clip) { made.push_back(std::move(clip)); });
  return made;
}

void BuildSoundClips(ClipSamples samples, const std::function<void(SynthClip&&)>& take) {
  for (std::size_t i = 0; i < kSoundClipCount; ++i) take(MakeSoundClip(i, samples));
}

}  // namespace ir::content
