#pragma once
// How loud a clip is, for mixing: its peak and its loudness, measured the way
// broadcast loudness meters do (ITU-R BS.1770: a K-weighting filter that
// hears bass less and presence more, then the mean square of 100 ms blocks,
// leaving out silence and blocks 10 dB under the rest). Short blocks, because
// effects last a fraction of a second.
namespace zr {

class AudioClip;

struct ClipLevels {
  float peak = 0.0f;           // largest sample magnitude, 0..1
  float peakDb = -120.0f;      // the same in dB of full scale
  float loudnessDb = -120.0f;  // K-weighted and gated, in dB of full scale (LUFS-like)
  float seconds = 0.0f;
};

// A silent or empty clip measures -120 dB.
ClipLevels MeasureLevels(const AudioClip& clip);

}  // namespace zr
