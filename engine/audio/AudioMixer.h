#pragma once
// Sums the playing voices into a stereo float buffer at 44.1 kHz. The game's
// thread starts, stops and adjusts voices; the audio device's thread calls
// Mix. Both sides meet only under one mutex, and a voice holds nothing but
// its clip's samples (never a scene object), so the audio thread cannot
// touch game state.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zr {

class AudioClip;

class AudioMixer {
 public:
  using VoiceId = uint64_t;  // 0 is never a voice
  static constexpr int kMaxVoices = 32;

  struct VoiceSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed, 0..3 (resampled; 0 holds still)
    bool loop = false;
    float startSeconds = 0.0f;
  };

  // Starts a voice. When every voice is taken the oldest one that does not
  // loop gives way (the oldest of all when every one loops).
  // Returns 0 for a null or empty clip.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
  void Stop(VoiceId id);
  void StopAll();
  void SetPaused(VoiceId id, bool paused);
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);
  void SetPosition(VoiceId id, float seconds);

  // Whether the voice still has samples to play (a paused voice counts).
  bool IsActive(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  // Seconds into the voice's clip; 0 for a finished voice.
  float Position(VoiceId id) const;
  int activeVoices() const;

  // Applied to the sum of every voice; muting keeps voices running silently.
  void SetMasterVolume(float volume);
  float masterVolume() const;
  void SetMuted(bool muted);
  bool muted() const;

  // Writes `frames` stereo frames (2 * frames floats), clamped to -1..1.
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` without producing sound (the null device).
  void Advance(int frames);

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip frames
    float volume = 1, pitch = 1;
    bool loop = false, paused = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Run(float* out, int frames);

  mutable std::mutex _mutex;
  std::vector<Voice> _voices;  // oldest first
  VoiceId _nextId = 1;
  float _masterVolume = 1.0f;
  bool _muted = false;
};

}  // namespace zr
