#pragma once
// A small recipe for a synthesised sound effect, so the game's clicks, pops,
// whooshes, coins and fanfares are data (resources/Audio/<name>.json) rather
// than recorded files:
//
//   {"waveform": "Square", "frequency": 988, "duration": 0.08, "volume": 0.4,
//    "layers": [{"waveform": "Square", "frequency": 1319, "start": 0.08, "duration": 0.3}]}
//
// Each tone has an attack ramp from silence to its volume and a linear fade
// to silence over its last `decay` seconds. Noise is white noise through a
// low-pass filter whose cut-off follows the frequency (a sweep makes a whoosh).
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"

namespace zr {

ZR_ENUM(SynthWaveform, int, Sine, Square, Triangle, Noise)

struct SynthTone {
  SynthWaveform waveform = SynthWaveform::Sine;
  float frequency = 440.0f;   // Hz at the start
  float frequencyEnd = 0.0f;  // Hz at the end (exponential sweep); 0 or less: no sweep
  float start = 0.0f;         // seconds into the clip
  float duration = 0.1f;      // seconds
  float attack = 0.005f;      // seconds from silence to full volume
  float decay = 0.05f;        // seconds of fade at the end
  float volume = 0.5f;        // peak level, 0..1
  int seed = 1;               // noise only: the same seed gives the same clip

  void Fields(FieldVisitor& f) {
    f("waveform", waveform);
    f("frequency", frequency);
    f("frequencyEnd", frequencyEnd);
    f("start", start);
    f("duration", duration);
    f("attack", attack);
    f("decay", decay);
    f("volume", volume);
    f("seed", seed);
  }
};

// One tone plus any number of layered tones mixed on top (each with its own start).
struct SynthRecipe : SynthTone {
  std::vector<SynthTone> layers;

  void Fields(FieldVisitor& f) {
    SynthTone::Fields(f);
    f("layers", layers);
  }
};

}  // namespace zr
