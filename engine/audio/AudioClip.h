#pragma once
// A sound as PCM samples in memory: mono or stereo, float, interleaved.
// Clips are immutable once made and shared (std::shared_ptr<const AudioClip>),
// so the mixer's thread can read one while the game drops its own reference.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

struct SynthRecipe;

class AudioClip {
 public:
  // The rate the mixer runs at; clips of other rates are resampled as they play.
  static constexpr int kFrequency = 44100;

  // `samples` holds frames * channels values in -1..1; channels is 1 or 2
  // (anything else is taken as mono) and a frequency of 0 or less as 44.1 kHz.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
  // 16-bit PCM, interleaved.
  static std::shared_ptr<const AudioClip> FromPcm16(std::string name, int channels, int frequency,
                                                    std::span<const int16_t> samples);

  const std::string& name() const { return _name; }
  int channels() const { return _channels; }
  int frequency() const { return _frequency; }
  // Sample frames per channel.
  int samples() const { return static_cast<int>(_data.size() / static_cast<size_t>(_channels)); }
  // Seconds.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(_frequency); }
  // Interleaved samples.
  const std::vector<float>& data() const { return _data; }

  // A RIFF/WAVE file with 8- or 16-bit integer PCM, mono or stereo. Null with
  // a message in *error for anything else (compressed, 24/32-bit, float,
  // more channels, truncated headers).
  static std::shared_ptr<const AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name,
                                                  std::string* error = nullptr);
  static std::shared_ptr<const AudioClip> FromWav(const std::string& filePath, std::string* error = nullptr);

  // A mono clip made from a recipe (see SynthRecipe.h; Synthesizer.cpp). Always
  // succeeds: out of range values are clamped (tones up to 10 s, clips up to
  // 120 s, frequencies 1 Hz..20 kHz) and a token of `notes` that is not a note
  // rests for its beats, with a log line.
  static std::shared_ptr<const AudioClip> Synthesize(const SynthRecipe& recipe, std::string name = "synth");

  // A clip by resource path, loaded once and then shared:
  //   "Audio/Coin"      resources/Audio/Coin.json (a recipe) or, failing that, resources/Audio/Coin.wav
  //   "Audio/Coin.wav"  that file
  // Null (logged, message in *error) when missing, unsafe or unreadable.
  static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath, std::string* error = nullptr);
  // Forgets the loaded clips (clips in use stay alive with their users).
  static void ClearCache();

 private:
  std::string _name;
  int _channels = 1;
  int _frequency = kFrequency;
  std::vector<float> _data;
};

}  // namespace zr
