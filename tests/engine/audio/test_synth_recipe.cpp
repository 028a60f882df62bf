// Synthesis recipes beyond single tones: melodies, filters, envelopes, loops
// and the clip-wide gain; and the level meter used to mix them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLevels.h"
#include "engine/audio/SynthRecipe.h"
#include "support/LogCapture.h"

namespace zr {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr float kRate = 44100.0f;

// Rising zero crossings per second between two times: the pitch of a plain tone.
float PitchBetween(const AudioClip& clip, float from, float to) {
  const auto& d = clip.data();
  int crossings = 0;
  for (size_t i = static_cast<size_t>(from * kRate) + 1; i < static_cast<size_t>(to * kRate); ++i)
    crossings += d[i - 1] < 0.0f && d[i] >= 0.0f;
  return static_cast<float>(crossings) / (to - from);
}

float PeakBetween(const AudioClip& clip, float from, float to) {
  float peak = 0;
  for (size_t i = static_cast<size_t>(from * kRate); i < static_cast<size_t>(to * kRate); ++i)
    peak = std::max(peak, std::abs(clip.data()[i]));
  return peak;
}

float Rms(const AudioClip& clip) {
  double sum = 0;
  for (float s : clip.data()) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.data().size())));
}

// How much of the signal is high frequency: the size of sample-to-sample steps against the level.
float Brightness(const AudioClip& clip) {
  const auto& d = clip.data();
  double steps = 0, level = 0;
  for (size_t i = 1; i < d.size(); ++i) {
    steps += static_cast<double>(d[i] - d[i - 1]) * (d[i] - d[i - 1]);
    level += static_cast<double>(d[i]) * d[i];
  }
  return static_cast<float>(std::sqrt(steps / level));
}

SynthRecipe Melody(const std::string& notes) {
  SynthRecipe r;
  r.notes = notes;
  r.tempo = 60;  // a beat is a second
  r.gate = 1;
  r.attack = 0;
  r.decay = 0;
  return r;
}

TEST(SynthNotes, PlayTheirPitchesForTheirBeats) {
  auto clip = AudioClip::Synthesize(Melody("A4:1 -:1 | A5:0.5 Bb3"), "tune");
  EXPECT_EQ(clip->samples(), static_cast<int>(3.5f * kRate));
  EXPECT_NEAR(PitchBetween(*clip, 0.1f, 0.9f), 440.0f, 3.0f);
  EXPECT_LT(PeakBetween(*clip, 1.0f, 2.0f), 1e-6f);  // the rest (the bar line takes no time)
  EXPECT_NEAR(PitchBetween(*clip, 2.05f, 2.45f), 880.0f, 5.0f);
  EXPECT_NEAR(PitchBetween(*clip, 2.6f, 3.4f), 233.08f, 3.0f);

  SynthRecipe up = Melody("A4:1");
  up.transpose = 12;
  up.repeat = 3;
  auto octave = AudioClip::Synthesize(up);
  EXPECT_EQ(octave->samples(), static_cast<int>(3 * kRate));
  EXPECT_NEAR(PitchBetween(*octave, 2.1f, 2.9f), 880.0f, 3.0f);

  // A chord sounds its notes together: two equal tones carry twice the power of one.
  const float one = Rms(*AudioClip::Synthesize(Melody("A4:1")));
  EXPECT_NEAR(Rms(*AudioClip::Synthesize(Melody("A4+E5:1"))), one * std::sqrt(2.0f), 0.02f);

  // Each note sweeps like the tone would: half the pitch by its end.
  SynthRecipe drop = Melody("A4:1");
  drop.frequency = 440;
  drop.frequencyEnd = 220;
  auto dropped = AudioClip::Synthesize(drop);
  EXPECT_GT(PitchBetween(*dropped, 0.0f, 0.1f), 400.0f);
  EXPECT_LT(PitchBetween(*dropped, 0.9f, 1.0f), 240.0f);
}

TEST(SynthNotes, ATokenThatIsNotANoteRestsAndIsLogged) {
  test::LogCapture log(true);
  auto clip = AudioClip::Synthesize(Melody("A4 H9:1 C#5:x A4+Q A4:0 A4"), "typo");
  EXPECT_EQ(clip->samples(), static_cast<int>(6 * kRate));
  EXPECT_NEAR(PitchBetween(*clip, 5.1f, 5.9f), 440.0f, 3.0f);
  for (float at : {1.5f, 2.5f, 3.5f, 4.5f}) EXPECT_LT(PeakBetween(*clip, at - 0.4f, at + 0.4f), 1e-6f) << at;
  const auto warnings = log.Messages(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_THAT(warnings[0], HasSubstr("'typo': 'H9:1' is not a note"));
  EXPECT_THAT(warnings[1], HasSubstr("'C#5:x'"));
  EXPECT_THAT(warnings[2], HasSubstr("'A4+Q'"));
  EXPECT_THAT(warnings[3], HasSubstr("'A4:0'"));
}

TEST(SynthFilters, ShapeWhatPassesThrough) {
  SynthRecipe noise;
  noise.waveform = SynthWaveform::Noise;
  noise.duration = 0.5f;
  noise.filter = SynthFilter::LowPass;
  noise.cutoff = 500;
  const float low = Brightness(*AudioClip::Synthesize(noise));
  noise.filter = SynthFilter::HighPass;
  noise.cutoff = 5000;
  const float high = Brightness(*AudioClip::Synthesize(noise));
  EXPECT_GT(high, 4 * low);

  // A band-pass keeps a tone at its centre at full level and all but removes one four octaves off.
  SynthRecipe tone;
  tone.frequency = 1000;
  tone.duration = 0.5f;
  tone.filter = SynthFilter::BandPass;
  tone.cutoff = 1000;
  tone.resonance = 4;
  EXPECT_NEAR(PeakBetween(*AudioClip::Synthesize(tone), 0.2f, 0.4f), tone.volume, 0.03f);
  tone.frequency = 62.5f;
  EXPECT_LT(PeakBetween(*AudioClip::Synthesize(tone), 0.2f, 0.4f), 0.05f * tone.volume);

  // A swept cut-off opens up over the tone: a sawtooth gets brighter.
  SynthRecipe sweep;
  sweep.waveform = SynthWaveform::Sawtooth;
  sweep.frequency = 220;
  sweep.duration = 1.0f;
  sweep.filter = SynthFilter::LowPass;
  sweep.cutoff = 300;
  sweep.cutoffEnd = 8000;
  auto opened = AudioClip::Synthesize(sweep);
  auto part = [&](float from, float to) {
    std::vector<float> d(opened->data().begin() + static_cast<long>(from * kRate),
                         opened->data().begin() + static_cast<long>(to * kRate));
    return Brightness(AudioClip("part", 1, 44100, std::move(d)));
  };
  EXPECT_GT(part(0.8f, 0.9f), 2 * part(0.1f, 0.2f));
}

TEST(SynthEnvelope, HalfLifeHalvesTheLevelAndSquaresStayCentred) {
  SynthRecipe bell;
  bell.frequency = 1000;
  bell.duration = 1.0f;
  bell.attack = 0.001f;
  bell.decay = 0;
  bell.halfLife = 0.1f;
  auto rung = AudioClip::Synthesize(bell);
  const float start = PeakBetween(*rung, 0.0f, 0.01f);
  EXPECT_NEAR(PeakBetween(*rung, 0.1f, 0.102f) / start, 0.5f, 0.03f);
  EXPECT_NEAR(PeakBetween(*rung, 0.3f, 0.302f) / start, 0.125f, 0.01f);

  SynthRecipe pulse;
  pulse.waveform = SynthWaveform::Square;
  pulse.dutyCycle = 0.25f;
  pulse.frequency = 441;
  pulse.duration = 1.0f;
  pulse.attack = 0;
  pulse.decay = 0;
  const auto pulses = AudioClip::Synthesize(pulse);
  double sum = 0;
  for (float s : pulses->data()) sum += s;
  EXPECT_NEAR(sum / kRate, 0.0, 0.01);
}

TEST(SynthClip, ALoopWrapsItsTailToTheStartAndGainScalesTheMix) {
  SynthRecipe r;
  r.duration = 0;  // the main tone is silent; one layer rings past the end
  SynthTone late;
  late.frequency = 500;
  late.start = 0.8f;
  late.duration = 0.4f;
  late.decay = 0;
  r.layers.push_back(late);
  r.length = 1.0f;
  auto cut = AudioClip::Synthesize(r);
  EXPECT_EQ(cut->samples(), static_cast<int>(kRate));
  EXPECT_LT(PeakBetween(*cut, 0.0f, 0.2f), 1e-6f);  // cut: the tail is gone
  r.loop = true;
  auto looped = AudioClip::Synthesize(r);
  EXPECT_EQ(looped->samples(), static_cast<int>(kRate));
  EXPECT_NEAR(PeakBetween(*looped, 0.0f, 0.19f), late.volume, 0.01f);  // ...it plays from the start
  EXPECT_LT(PeakBetween(*looped, 0.21f, 0.79f), 1e-6f);

  r.gain = 20 * std::log10(1.5f);
  EXPECT_NEAR(PeakBetween(*AudioClip::Synthesize(r), 0.0f, 0.19f), 1.5f * late.volume, 0.01f);

  SynthRecipe endless = Melody("A4:4");
  endless.start = 115;
  endless.repeat = 1000;
  EXPECT_NEAR(AudioClip::Synthesize(endless)->length(), 120.0f, 1e-3f);  // clips stop at two minutes
}

TEST(ClipLevels, MeasurePeakAndLoudnessInDecibels) {
  auto sine = [](float amplitude, float seconds) {
    std::vector<float> d(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < d.size(); ++i)
      d[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * 1000.0f * static_cast<float>(i) / kRate);
    return AudioClip("sine", 1, 44100, std::move(d));
  };
  const ClipLevels full = MeasureLevels(sine(1.0f, 1.0f));
  EXPECT_NEAR(full.peakDb, 0.0f, 0.01f);
  EXPECT_NEAR(full.loudnessDb, -3.0f, 0.2f);  // a full-scale 1 kHz tone, as broadcast meters read it
  const ClipLevels tenth = MeasureLevels(sine(0.1f, 1.0f));
  EXPECT_NEAR(tenth.peakDb, -20.0f, 0.01f);
  EXPECT_NEAR(tenth.loudnessDb, full.loudnessDb - 20.0f, 0.05f);
  EXPECT_FLOAT_EQ(tenth.seconds, 1.0f);

  // Silence around a sound does not make it quieter.
  auto padded = sine(0.1f, 1.0f);
  std::vector<float> d(padded.data());
  d.insert(d.end(), static_cast<size_t>(2 * kRate), 0.0f);
  EXPECT_NEAR(MeasureLevels(AudioClip("padded", 1, 44100, std::move(d))).loudnessDb, tenth.loudnessDb, 0.1f);
  EXPECT_EQ(MeasureLevels(AudioClip("silence", 1, 44100, std::vector<float>(4410, 0.0f))).loudnessDb, -120.0f);
}

}  // namespace
}  // namespace zr
