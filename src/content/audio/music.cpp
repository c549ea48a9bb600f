// The three music loops, written as scores. Beats count from 0 at the loop's start; each loop is
// eight (or four) bars of 4/4 at a tempo whose beat is a whole number of samples at 48 kHz.

#include <array>
#include <vector>

#include "content/audio/clip_recipes.h"
#include "content/audio/score.h"

namespace ir::content::synth {

namespace {

// A chord held for one bar: its tones from low to high.
struct BarChord {
  std::array<int, 4> tones;
};

consteval BarChord Chord(const char* a, const char* b, const char* c, const char* d) {
  return BarChord{{PitchOf(a), PitchOf(b), PitchOf(c), PitchOf(d)}};
}

// Broken-chord accompaniment: eighth notes walking up and down the bar's chord tones.
std::vector<Note> Arpeggio(std::span<const BarChord> bars, std::array<int, 8> order, double beatsPerBar,
                           float velocity) {
  std::vector<Note> notes;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    for (std::size_t step = 0; step < order.size(); ++step) {
      const double beat = static_cast<double>(bar) * beatsPerBar + 0.5 * static_cast<double>(step);
      const float accent = step == 0 ? 1.0f : step % 2 == 0 ? 0.85f : 0.7f;
      notes.emplace_back(bars[bar].tones[static_cast<std::size_t>(order[step])], beat, 0.5, velocity * accent);
    }
  }
  return notes;
}

// ---------------------------------------------------------------------------------------------
// Clip 0, menu music: "The Rampart Stands", D minor, 128 bpm (22500 samples a beat), 8 bars,
// 15 s. Horn tune over a lute, a low string and frame drum; a recorder joins in the second half.

constexpr std::size_t kMenuBeat = 22500;
constexpr int kMenuBeats = 32;

constexpr Note kMenuTune[] = {
    // bar 1 (Dm)
    {"D4", 0, 1},
    {"A4", 1, 1.5},
    {"G4", 2.5, 0.5},
    {"F4", 3, 0.5},
    {"E4", 3.5, 0.5},
    // bar 2 (C)
    {"F4", 4, 1},
    {"E4", 5, 0.5},
    {"D4", 5.5, 0.5},
    {"C4", 6, 1},
    {"E4", 7, 1},
    // bar 3 (Bb)
    {"D4", 8, 1.5},
    {"F4", 9.5, 0.5},
    {"Bb4", 10, 1},
    {"A4", 11, 1},
    // bar 4 (A)
    {"A4", 12, 2.5},
    {"A4", 15, 0.5},
    {"C5", 15.5, 0.5},
    // bar 5 (Dm)
    {"D5", 16, 1, 0.9f},
    {"C5", 17, 0.5},
    {"A4", 17.5, 0.5},
    {"F4", 18, 1},
    {"A4", 19, 1},
    // bar 6 (C)
    {"G4", 20, 1.5},
    {"A4", 21.5, 0.5},
    {"G4", 22, 0.5},
    {"F4", 22.5, 0.5},
    {"E4", 23, 1},
    // bar 7 (Gm)
    {"F4", 24, 1},
    {"D4", 25, 1},
    {"G4", 26, 1},
    {"Bb4", 27, 1},
    // bar 8 (A), leading back to the opening D
    {"A4", 28, 1.5},
    {"G4", 29.5, 0.5},
    {"F4", 30, 0.5},
    {"E4", 30.5, 0.5},
    {"C#4", 31, 1},
};

constexpr Note kMenuRecorder[] = {
    {"F5", 16, 3.8f, 0.5f},
    {"E5", 20, 3.8f, 0.5f},
    {"D5", 24, 3.8f, 0.5f},
    {"C#5", 28, 3.8f, 0.5f},
};

constexpr Note kMenuLowString[] = {
    {"D2", 0, 2},  {"A2", 2, 2},  {"C2", 4, 2},  {"G2", 6, 2},  {"Bb1", 8, 2}, {"F2", 10, 2},
    {"A1", 12, 2}, {"E2", 14, 2}, {"D2", 16, 2}, {"A2", 18, 2}, {"C2", 20, 2}, {"G2", 22, 2},
    {"G1", 24, 2}, {"D2", 26, 2}, {"A1", 28, 2}, {"E2", 30, 2},
};

constexpr Note kMenuTimpani[] = {{"D2", 0, 1, 0.9f},  {"A1", 14, 0.5, 0.5f}, {"A1", 15, 0.5, 0.7f},
                                 {"D2", 16, 1, 0.9f}, {"A1", 30, 0.5, 0.5f}, {"A1", 31, 0.5, 0.8f}};

constexpr std::array<BarChord, 8> kMenuChords{
    Chord("D3", "A3", "D4", "F4"),  Chord("C3", "G3", "C4", "E4"),  Chord("Bb2", "F3", "Bb3", "D4"),
    Chord("A2", "E3", "A3", "C#4"), Chord("D3", "A3", "D4", "F4"),  Chord("C3", "G3", "C4", "E4"),
    Chord("G2", "D3", "G3", "Bb3"), Chord("A2", "E3", "A3", "C#4"),
};

constexpr DrumLine kMenuDrums[] = {
    {Drum::FrameDrum, "X.....x.X...x...", 0.8f, -0.15f},
    {Drum::Tambourine, "....x.......x..o", 0.35f, 0.4f},
    {Drum::Snare,
     "................"
     "................"
     "................"
     "................"
     "................"
     "................"
     "................"
     "........o.o.oxxX",
     0.3f, 0.1f},
};

// ---------------------------------------------------------------------------------------------
// Clip 10, battle music: "Hold the Wall", A minor, 150 bpm (19200 samples a beat), 8 bars,
// 12.8 s. Rock drums, galloping bass, a square lead and horn stabs on the off-beats.

constexpr std::size_t kBattleBeat = 19200;
constexpr int kBattleBeats = 32;

constexpr Note kBattleTune[] = {
    // bar 1 (Am)
    {"A4", 0, 0.5},
    {"A4", 0.5, 0.5},
    {"C5", 1, 0.5},
    {"A4", 1.5, 0.5},
    {"E5", 2, 1},
    {"D5", 3, 0.5},
    {"C5", 3.5, 0.5},
    // bar 2 (Am)
    {"B4", 4, 1},
    {"C5", 5, 0.5},
    {"B4", 5.5, 0.5},
    {"A4", 6, 1},
    {"E4", 7, 1},
    // bar 3 (F)
    {"F4", 8, 0.5},
    {"A4", 8.5, 0.5},
    {"C5", 9, 1},
    {"F5", 10, 0.5},
    {"E5", 10.5, 0.5},
    {"D5", 11, 0.5},
    {"C5", 11.5, 0.5},
    // bar 4 (G)
    {"D5", 12, 1.5},
    {"B4", 13.5, 0.5},
    {"G4", 14, 1},
    {"B4", 15, 0.5},
    {"D5", 15.5, 0.5},
    // bar 5 (Am)
    {"E5", 16, 0.5, 0.9f},
    {"E5", 16.5, 0.5},
    {"A5", 17, 1, 0.9f},
    {"G5", 18, 0.5},
    {"E5", 18.5, 0.5},
    {"C5", 19, 1},
    // bar 6 (Am)
    {"D5", 20, 0.5},
    {"E5", 20.5, 0.5},
    {"C5", 21, 1},
    {"B4", 22, 0.5},
    {"A4", 22.5, 0.5},
    {"B4", 23, 0.5},
    {"C5", 23.5, 0.5},
    // bar 7 (F)
    {"A4", 24, 1},
    {"F4", 25, 0.5},
    {"A4", 25.5, 0.5},
    {"C5", 26, 1},
    {"A4", 27, 0.5},
    {"C5", 27.5, 0.5},
    // bar 8 (E), back to A
    {"B4", 28, 1.5},
    {"G#4", 29.5, 0.5},
    {"E4", 30, 1},
    {"B4", 31, 0.5},
    {"G#4", 31.5, 0.5},
};

constexpr std::array<int, 8> kBattleRoots{PitchOf("A1"), PitchOf("A1"), PitchOf("F1"), PitchOf("G1"),
                                          PitchOf("A1"), PitchOf("A1"), PitchOf("F1"), PitchOf("E1")};

constexpr std::array<BarChord, 8> kBattleChords{
    Chord("A3", "C4", "E4", "A4"), Chord("A3", "C4", "E4", "A4"),  Chord("F3", "A3", "C4", "F4"),
    Chord("G3", "B3", "D4", "G4"), Chord("A3", "C4", "E4", "A4"),  Chord("A3", "C4", "E4", "A4"),
    Chord("F3", "A3", "C4", "F4"), Chord("E3", "G#3", "B3", "E4"),
};

constexpr DrumLine kBattleDrums[] = {
    {Drum::Kick, "X...X...X...X..x", 1.0f, 0.0f},
    {Drum::Snare, "....X.......X...", 0.8f, 0.05f},
    {Drum::HiHat, "X.x.X.x.X.x.X.xo", 0.3f, 0.35f},
    {Drum::Crash,
     "X..............."
     "................"
     "................"
     "................"
     "X..............."
     "................"
     "................"
     "................",
     0.35f, -0.3f},
    {Drum::TomHigh,
     "................"
     "................"
     "................"
     "................"
     "................"
     "................"
     "................"
     "........X.x.....",
     0.6f, 0.3f},
    {Drum::TomLow,
     "................"
     "................"
     "................"
     "................"
     "................"
     "................"
     "................"
     "............X.xx",
     0.7f, -0.3f},
};

// ---------------------------------------------------------------------------------------------
// Clip 20, death loop: "Fallen Banner", C minor, 72 bpm (40000 samples a beat), 4 bars, 13.3 s.
// Slow pad chords, a low string, a lonely recorder, a bell on each bar and a faint heartbeat.

constexpr std::size_t kDeathBeat = 40000;
constexpr int kDeathBeats = 16;

constexpr Note kDeathPad[] = {
    {"C3", 0, 4},  {"Eb3", 0, 4}, {"G3", 0, 4},   // Cm
    {"Ab2", 4, 4}, {"C3", 4, 4},  {"Eb3", 4, 4},  // Ab
    {"F2", 8, 4},  {"Ab2", 8, 4}, {"C3", 8, 4},   // Fm
    {"G2", 12, 4}, {"B2", 12, 4}, {"D3", 12, 4},  // G
};

constexpr Note kDeathLowString[] = {{"C2", 0, 4, 0.7f}, {"Ab1", 4, 4, 0.7f}, {"F1", 8, 4, 0.7f}, {"G1", 12, 4, 0.7f}};

constexpr Note kDeathTune[] = {
    {"G4", 0, 2, 0.6f},    {"Eb4", 2, 1, 0.55f},    {"D4", 3, 1, 0.55f},   // bar 1
    {"C4", 4, 3, 0.6f},                                                    // bar 2
    {"F4", 8, 2, 0.6f},    {"Eb4", 10, 1, 0.55f},   {"C4", 11, 1, 0.55f},  // bar 3
    {"D4", 12, 2.5, 0.6f}, {"B3", 14.5, 1.5, 0.5f},                        // bar 4
};

constexpr Note kDeathBells[] = {{"C5", 0, 1, 0.3f}, {"Ab4", 4, 1, 0.3f}, {"F4", 8, 1, 0.3f}, {"B4", 12, 1, 0.3f}};

constexpr DrumLine kDeathDrums[] = {
    {Drum::FrameDrum, "X..x............", 0.45f, 0.0f},
};

}  // namespace

SynthClip MenuMusic(ClipSamples samples) {
  if (samples == ClipSamples::LengthOnly) return LoopBus::Silent("menu_music", kMenuBeat, kMenuBeats);
  LoopBus bus(kMenuBeat, kMenuBeats, 0.55f, 0.4f, 0x4D454E55u);
  bus.Play(kMenuTune, Horn, 0.55f, 0.1f, 0.3f);
  bus.Play(kMenuRecorder, Recorder, 0.3f, 0.45f, 0.4f);
  const std::vector<Note> lute = Arpeggio(kMenuChords, {0, 1, 2, 3, 2, 1, 2, 1}, 4.0, 0.55f);
  bus.Play(lute, Lute, 0.45f, -0.4f, 0.25f);
  bus.Play(kMenuLowString, Cello, 0.45f, -0.1f, 0.15f);
  bus.Play(kMenuTimpani, Timpani, 0.5f, 0.0f, 0.2f);
  bus.PlayDrums(kMenuDrums, 0.15f);
  return bus.Finish("menu_music");
}

SynthClip BattleMusic(ClipSamples samples) {
  if (samples == ClipSamples::LengthOnly) return LoopBus::Silent("battle_music", kBattleBeat, kBattleBeats);
  LoopBus bus(kBattleBeat, kBattleBeats, 0.35f, 0.5f, 0x42415454u);
  bus.Play(kBattleTune, Lead, 0.38f, 0.15f, 0.2f);
  std::vector<Note> bass;
  std::vector<Note> stabs;
  for (std::size_t bar = 0; bar < kBattleRoots.size(); ++bar) {
    const double start = 4.0 * static_cast<double>(bar);
    // Galloping eighths: root, root, octave, root … with an accent on each beat.
    constexpr std::array<int, 8> kOctave{0, 0, 12, 0, 0, 0, 12, 0};
    for (std::size_t step = 0; step < kOctave.size(); ++step) {
      bass.emplace_back(kBattleRoots[bar] + kOctave[step], start + 0.5 * static_cast<double>(step), 0.42,
                        step % 2 == 0 ? 0.9f : 0.7f);
    }
    for (double beat : {1.5, 3.5}) {
      for (std::size_t tone = 0; tone < 3; ++tone) {
        stabs.emplace_back(kBattleChords[bar].tones[tone], start + beat, 0.3, 0.6f);
      }
    }
  }
  bus.Play(bass, Bass, 0.55f, 0.0f, 0.05f);
  bus.Play(stabs, Horn, 0.18f, -0.35f, 0.25f);
  bus.PlayDrums(kBattleDrums, 0.08f);
  return bus.Finish("battle_music");
}

SynthClip DeathLoop(ClipSamples samples) {
  if (samples == ClipSamples::LengthOnly) return LoopBus::Silent("death_loop_music", kDeathBeat, kDeathBeats);
  LoopBus bus(kDeathBeat, kDeathBeats, 0.8f, 0.5f, 0x44454144u);
  bus.Play(kDeathPad, Pad, 0.35f, 0.0f, 0.5f);
  bus.Play(kDeathLowString, Cello, 0.4f, -0.2f, 0.3f);
  bus.Play(kDeathTune, Recorder, 0.45f, 0.25f, 0.55f);
  bus.Play(kDeathBells, Bell, 0.22f, -0.35f, 0.6f);
  bus.PlayDrums(kDeathDrums, 0.3f);
  return bus.Finish("death_loop_music");
}

}  // namespace ir::content::synth
