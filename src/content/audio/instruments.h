#pragma once
// The synthesiser's instruments. A voice renders one note into a fresh mono buffer: the pitch in
// Hz, the time the note is held, and a velocity 0..1; the buffer includes the release tail.

#include "content/audio/dsp.h"

namespace ir::content::synth {

using Voice = Buffer (*)(float hz, float seconds, float velocity, NoiseSource& noise);

// Brass: two slightly detuned saws through a low-pass that opens with the envelope, late vibrato.
Buffer Horn(float hz, float seconds, float velocity, NoiseSource& noise);
// Flute or recorder: a near-sine tone with a touch of second harmonic, breath noise and vibrato.
Buffer Recorder(float hz, float seconds, float velocity, NoiseSource& noise);
// Lute or harp: a plucked string that rings a little past the held time.
Buffer Lute(float hz, float seconds, float velocity, NoiseSource& noise);
// Bowed low string: a soft saw with a slow attack, for drones and sustained bass.
Buffer Cello(float hz, float seconds, float velocity, NoiseSource& noise);
// Electric-style bass: saw plus sub-octave sine with a fast filter pluck, for driving eighths.
Buffer Bass(float hz, float seconds, float velocity, NoiseSource& noise);
// Pad: three detuned saws through a dark low-pass, slow swell and long release.
Buffer Pad(float hz, float seconds, float velocity, NoiseSource& noise);
// Bell: two-operator FM with an inharmonic modulator and a long decay.
Buffer Bell(float hz, float seconds, float velocity, NoiseSource& noise);
// Timpani: a tuned kettle drum stroke with its inharmonic partials; rings on about 1.5 s.
Buffer Timpani(float hz, float seconds, float velocity, NoiseSource& noise);
// Lead: a narrow square with vibrato and a plucky filter, cutting through drums.
Buffer Lead(float hz, float seconds, float velocity, NoiseSource& noise);

enum class Drum { Kick, Snare, HiHat, OpenHat, TomLow, TomHigh, FrameDrum, Tambourine, Crash };

// One drum stroke at the given velocity 0..1.
Buffer DrumHit(Drum drum, float velocity, NoiseSource& noise);

}  // namespace ir::content::synth
