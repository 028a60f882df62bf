#pragma once
// A component that plays clips: one main voice (Play, Stop, Pause, loop,
// pitch, time) and any number of overlapping one-shots (PlayOneShot).
// Template fields: "clip" (resource path, see AudioClip::Load), "volume",
// "pitch", "loop", "playOnAwake", "mute".
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace zr {

class AudioClip;
class ComponentRegistry;

class AudioSource : public Component {
  ZR_COMPONENT(AudioSource)

  const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
  // Changing the clip stops the main voice.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  float volume() const { return _volume; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return _pitch; }
  void SetPitch(float pitch);  // clamped to 0..3
  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool on) { _playOnAwake = on; }
  bool mute() const { return _mute; }
  void SetMute(bool mute);

  // Plays the clip from the start (restarting it if it plays); a paused clip resumes.
  void Play();
  // Plays `clip` once over whatever else plays, at volume * volumeScale.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // The clip or a one-shot is playing (not paused).
  bool isPlaying() const;
  // Seconds into the clip of the main voice.
  float time() const;
  void SetTime(float seconds);

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float EffectiveVolume(float scale) const;
  void ApplyVolume();
  void Record(const AudioClip& clip, bool oneShot, float volume);

  ResourcePath _clipPath;
  std::shared_ptr<const AudioClip> _clip;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _playOnAwake = true;
  bool _mute = false;
  bool _paused = false;

  AudioMixer::VoiceId _voice = 0;
  struct OneShot {
    AudioMixer::VoiceId voice;
    float scale;
  };
  mutable std::vector<OneShot> _oneShots;  // finished ones are dropped as they are seen
};

// The ear of the scene. Sound is not positional here, so it only carries
// the master volume (Audio::SetMasterVolume).
class AudioListener : public Component {
  ZR_COMPONENT(AudioListener)

  static float volume();
  static void SetVolume(float volume);
};

// Registers AudioSource and AudioListener for templates.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace zr
