#pragma once
// A small recipe for a synthesised sound, so the game's effects and its music
// are data (resources/Audio/<name>.json) rather than recorded files:
//
//   {"waveform": "Square", "frequency": 988, "duration": 0.08, "volume": 0.4,
//    "layers": [{"waveform": "Square", "frequency": 1319, "start": 0.08, "duration": 0.3}]}
//
// Each tone has an attack ramp from silence to its volume, an optional
// exponential fall after it (halfLife: plucks, bells, drums) and a linear fade
// to silence over its last `decay` seconds. Noise is white noise; without a
// filter it goes through a low-pass whose cut-off follows the frequency (a
// sweep makes a whoosh). Any tone may go through a filter of its own
// (low-, high- or band-pass, with a cut-off sweep and a resonance).
//
// A tone with `notes` plays a melody on that voice instead of one tone: a
// space-separated list of "pitch[:beats]" tokens at `tempo` beats a minute,
//
//   "notes": "C5:0.5 E5:0.5 G5 -:1 C4+E4+G4:2"
//
// where a pitch is a letter A-G, an optional # or b and an octave (A4 is
// 440 Hz), "-" is a rest, "+" joins pitches into a chord, beats default to 1
// and a lone "|" marks a bar for the reader. Each note lasts `gate` of its beats and sweeps by frequencyEnd/frequency
// when frequencyEnd is set; noise notes set the follow frequency.
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"

namespace zr {

ZR_ENUM(SynthWaveform, int, Sine, Square, Triangle, Noise, Sawtooth)
ZR_ENUM(SynthFilter, int, None, LowPass, HighPass, BandPass)

struct SynthTone {
  SynthWaveform waveform = SynthWaveform::Sine;
  float frequency = 440.0f;   // Hz at the start
  float frequencyEnd = 0.0f;  // Hz at the end (exponential sweep); 0 or less: no sweep
  float start = 0.0f;         // seconds into the clip (up to 120)
  float duration = 0.1f;      // seconds (up to 10)
  float attack = 0.005f;      // seconds from silence to full volume
  float decay = 0.05f;        // seconds of fade at the end
  float halfLife = 0.0f;      // seconds for the level to halve after the attack; 0 or less: held
  float volume = 0.5f;        // peak level, 0..1
  int seed = 1;               // noise only: the same seed gives the same clip
  float dutyCycle = 0.5f;     // Square only: the part of each cycle spent high, 0.05..0.95
  float vibratoDepth = 0.0f;  // semitones either way
  float vibratoRate = 5.0f;   // Hz

  SynthFilter filter = SynthFilter::None;
  float cutoff = 1000.0f;    // Hz at the start
  float cutoffEnd = 0.0f;    // Hz at the end (exponential sweep); 0 or less: no sweep
  float resonance = 0.707f;  // the filter's Q, 0.1..20 (0.707: no bump at the cut-off)

  std::string notes;   // a melody on this voice (see above); empty: one tone
  float tempo = 120.0f;  // beats a minute
  float gate = 0.9f;     // part of each note's beats that sounds
  int transpose = 0;     // semitones added to every note
  int repeat = 1;        // times the notes are played in a row

  void Fields(FieldVisitor& f) {
    f("waveform", waveform);
    f("frequency", frequency);
    f("frequencyEnd", frequencyEnd);
    f("start", start);
    f("duration", duration);
    f("attack", attack);
    f("decay", decay);
    f("halfLife", halfLife);
    f("volume", volume);
    f("seed", seed);
    f("dutyCycle", dutyCycle);
    f("vibratoDepth", vibratoDepth);
    f("vibratoRate", vibratoRate);
    f("filter", filter);
    f("cutoff", cutoff);
    f("cutoffEnd", cutoffEnd);
    f("resonance", resonance);
    f("notes", notes);
    f("tempo", tempo);
    f("gate", gate);
    f("transpose", transpose);
    f("repeat", repeat);
  }
};

// One tone plus any number of layered tones mixed on top (each with its own
// start), then the clip-wide settings.
struct SynthRecipe : SynthTone {
  std::vector<SynthTone> layers;
  float gain = 0.0f;    // dB applied to the finished mix (the mixing knob)
  float length = 0.0f;  // seconds (up to 120); 0 or less: as long as the longest tone
  // With a length: what rings on past the end is added to the start, so the
  // clip loops without a seam or a click.
  bool loop = false;

  void Fields(FieldVisitor& f) {
    SynthTone::Fields(f);
    f("layers", layers);
    f("gain", gain);
    f("length", length);
    f("loop", loop);
  }
};

}  // namespace zr
