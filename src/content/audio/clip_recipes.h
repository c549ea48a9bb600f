#pragma once
// The recipe of each clip of the sound list; BuildSoundClips() calls them in list order.

#include <string>

#include "content/audio/dsp.h"
#include "content/audio/sound_clips.h"

namespace ir::content::synth {

// Finishes a mono one-shot: removes DC, fades the edges (so it starts and ends at zero without a
// click) and normalises the peak to kClipPeak.
SynthClip OneShot(std::string name, Buffer samples, double fadeInSeconds = 0.002, double fadeOutSeconds = 0.015);

// Music loops (music.cpp). LengthOnly gives the loop's length without
// rendering it (rendering a loop needs several whole-loop buffers at once).
SynthClip MenuMusic(ClipSamples samples = ClipSamples::Keep);    // clip 0
SynthClip BattleMusic(ClipSamples samples = ClipSamples::Keep);  // clip 10
SynthClip DeathLoop(ClipSamples samples = ClipSamples::Keep);    // clip 20

// Musical one-shots (stings.cpp).
SynthClip DeathSting(int variant);  // clips 11..14, variant 0..3
SynthClip Revive();                 // clip 21
SynthClip HighScore();              // clip 22

// Voices: crowds, cries and the dragon (voices.cpp).
SynthClip Cheer(int variant);       // clips 3..5, variant 0..2
SynthClip EnemyDeath(int variant);  // clips 6..9, variant 0..3
SynthClip DragonMoan();             // clip 24
SynthClip DragonRoar();             // clip 25

// Interface sounds (ui_sounds.cpp).
SynthClip ButtonTap();       // clip 1
SynthClip PlayButton();      // clip 2
SynthClip DisabledButton();  // clip 31
SynthClip HeartAdd();        // clip 32

// Battle effects (battle_sounds.cpp).
SynthClip Jump();            // clip 15
SynthClip ShieldRaise();     // clip 16
SynthClip ShieldBlock();     // clip 17
SynthClip SpearThrow();      // clip 18
SynthClip ChariotVolley();   // clip 19
SynthClip DragonSpit();      // clip 23
SynthClip WingFlap();        // clip 26
SynthClip BombFall();        // clip 27
SynthClip BombBlastHero();   // clip 28
SynthClip BombBlastEnemy();  // clip 29
SynthClip HeroBurn();        // clip 30

}  // namespace ir::content::synth
