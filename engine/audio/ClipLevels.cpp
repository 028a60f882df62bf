/*
 * Measures a clip's peak and loudness in one pass over its samples, followed by two gating passes
 * over the blocks. Each channel runs through its own shelf and high-pass filters; the squared
 * results are summed across channels and averaged per block. The stored block means then decide
 * which blocks count: the mean left by the first gate sets the floor for the second. An empty clip
 * returns early with the default levels.
 */
#include "engine/audio/ClipLevels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace zr {
namespace {

constexpr double kSilentDb = -120.0;

// The guard keeps log10 away from zero. A mean square of 0.01 gives -0.691 - 20 = -20.691.
double ToDb(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilentDb; }

// One biquad section, direct form I.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  double Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

  // The two stages of the K-weighting filter, derived for any sample rate from
  // the analogue prototypes behind the standard's 48 kHz coefficients.
  static Biquad Shelf(double rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2 * (k * k - 1) / a0;
    f.a2 = (1 - k / q + k * k) / a0;
    return f;
  }

  static Biquad HighPass(double rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate), q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    Biquad f;
    // These three sum to zero, so a constant offset in the clip dies away.
    f.b0 = 1;
    f.b1 = -2;
    f.b2 = 1;
    f.a1 = 2 * (k * k - 1) / a0;
    f.a2 = (1 - k / q + k * k) / a0;
    return f;
  }
};

}  // namespace

ClipLevels MeasureLevels(const AudioClip& clip) {
  ClipLevels levels;
  const int channels = clip.channels();
  const int frames = clip.samples();
  const double rate = clip.frequency();
  levels.seconds = clip.length();
  if (frames == 0) return levels;

  // The K-weighting curve: a +4 dB shelf above about 1.7 kHz and a roll-off under 38 Hz.
  std::vector<Biquad> shelf(static_cast<size_t>(channels), Biquad::Shelf(rate));
  std::vector<Biquad> highPass(static_cast<size_t>(channels), Biquad::HighPass(rate));
  // 4410 frames at 44100 Hz. The minimum of 1 matters at tiny rates, where the count would never
  // equal a block of 0.
  const int block = std::max(1, static_cast<int>(rate * 0.1));
  std::vector<double> blocks;
  double sum = 0;
  int inBlock = 0;
  const auto& data = clip.data();
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const float s = data[static_cast<size_t>(i * channels + c)];
      levels.peak = std::max(levels.peak, std::abs(s));
      const double k = highPass[static_cast<size_t>(c)].Process(shelf[static_cast<size_t>(c)].Process(s));
      sum += k * k;
    }
    // The last block may be short; dividing by its own frame count lets a clip under 100 ms still
    // be measured.
    if (++inBlock == block || i == frames - 1) {
      blocks.push_back(sum / inBlock);
      sum = 0;
      inBlock = 0;
    }
  }
  levels.peakDb = levels.peak > 0 ? static_cast<float>(20.0 * std::log10(levels.peak)) : static_cast<float>(kSilentDb);

  // Silence out (-70 dB), then whatever lies 10 dB under the loudness of what is left.
  auto gatedMean = [&](double floorDb) {
    double total = 0;
    int count = 0;
    for (double ms : blocks)
      if (ToDb(ms) > floorDb) {
        total += ms;
        ++count;
      }
    return count ? total / count : 0.0;
  };
  const double ungated = gatedMean(-70.0);
  if (ungated <= 0) return levels;
  // If the ungated mean reads -20 dB, blocks at or under -30 dB are left out of the final mean.
  levels.loudnessDb = static_cast<float>(ToDb(gatedMean(ToDb(ungated) - 10.0)));
  return levels;
}

}  // namespace zr
