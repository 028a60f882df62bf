/*
 * Turns play, pause and volume calls on a scene component into voices of the shared mixer. The
 * component holds voice ids rather than voices: one for the main clip and a list for overlapping
 * one-shots, with 0 standing for no main voice. The volume, mute, pitch and loop setters store the
 * value and then push it to running voices, so the next start uses it too. The `_paused` flag
 * covers the main voice and the one-shots together, and Stop clears it along with the ids.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace zr {
namespace {

float Clamp(float v, float lo, float hi, float fallback) {
  // NaN and infinities take the fallback, since std::clamp would let a NaN through. The setters
  // pass the current value, so a bad number changes nothing.
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->sceneObject().name() + "/" + path;
  return path;
}

}  // namespace

void AudioSource::Fields(FieldVisitor& f) {
  f("clip", _clipPath);
  f("volume", _volume, &AudioSource::SetVolume, this);
  f("pitch", _pitch, &AudioSource::SetPitch, this);
  f("loop", _loop);
  f("playOnAwake", _playOnAwake);
  f("mute", _mute);
}

void AudioSource::Awake() {
  // A clip already given through SetClip wins over the path from the fields.
  if (!_clip && !_clipPath.empty()) _clip = AudioClip::Load(_clipPath.path);  // a failure is logged there
  if (Engine* engine = Engine::TryCurrent()) Audio::Install(*engine);
}

void AudioSource::OnEnable() {
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == _clip) return;
  Audio::mixer().Stop(_voice);
  _voice = 0;
  _clip = std::move(clip);
}

float AudioSource::EffectiveVolume(float scale) const {
  // With volume 0.5 and scale 0.5 the voice gets 0.25. Muting gives 0 but leaves `_volume` alone,
  // so unmuting restores the level.
  return _mute ? 0.0f : _volume * Clamp(scale, 0.0f, 1.0f, 1.0f);
}

void AudioSource::ApplyVolume() {
  AudioMixer& mixer = Audio::mixer();
  mixer.SetVolume(_voice, EffectiveVolume(1.0f));
  for (auto& shot : _oneShots) mixer.SetVolume(shot.voice, EffectiveVolume(shot.scale));
}

void AudioSource::SetVolume(float volume) {
  _volume = Clamp(volume, 0.0f, 1.0f, _volume);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
  _pitch = Clamp(pitch, 0.0f, 3.0f, _pitch);
  Audio::mixer().SetPitch(_voice, _pitch);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  Audio::mixer().SetLoop(_voice, loop);
}

void AudioSource::Record(const AudioClip& clip, bool oneShot, float volume) {
  Audio::RecordPlay({clip.name(), PathOf(sceneObject()), Time::timeAsDouble(), oneShot, volume});
}

void AudioSource::Play() {
  AudioMixer& mixer = Audio::mixer();
  // Resumes only if the paused voice still has samples; otherwise the code below clears the pause
  // and starts afresh.
  if (_paused && mixer.IsActive(_voice)) {
    UnPause();
    return;
  }
  mixer.Stop(_voice);
  _voice = 0;
  _paused = false;
  if (!_clip) return;
  _voice = mixer.Play(_clip, {EffectiveVolume(1.0f), _pitch, _loop, 0.0f});
  // Records the set volume, not the effective one, so a muted start still shows its nominal level.
  Record(*_clip, false, _volume);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  // Finished shots go first, so the list does not grow with each shot ever played.
  std::erase_if(_oneShots, [](const OneShot& s) { return !Audio::mixer().IsActive(s.voice); });
  const AudioMixer::VoiceId voice =
      Audio::mixer().Play(clip, {EffectiveVolume(volumeScale), _pitch, false, 0.0f});
  // The scale is kept so that ApplyVolume can work out this shot's level again after a volume or
  // mute change.
  if (voice != 0) _oneShots.push_back({voice, volumeScale});
  Record(*clip, true, _volume * Clamp(volumeScale, 0.0f, 1.0f, 1.0f));
}

void AudioSource::Stop() {
  AudioMixer& mixer = Audio::mixer();
  mixer.Stop(_voice);
  _voice = 0;
  for (auto& shot : _oneShots) mixer.Stop(shot.voice);
  _oneShots.clear();
  _paused = false;
}

void AudioSource::Pause() {
  AudioMixer& mixer = Audio::mixer();
  _paused = true;
  mixer.SetPaused(_voice, true);
  for (auto& shot : _oneShots) mixer.SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
  AudioMixer& mixer = Audio::mixer();
  _paused = false;
  mixer.SetPaused(_voice, false);
  for (auto& shot : _oneShots) mixer.SetPaused(shot.voice, false);
}

bool AudioSource::isPlaying() const {
  if (_paused) return false;
  const AudioMixer& mixer = Audio::mixer();
  if (mixer.IsActive(_voice)) return true;
  // Reached only when the main voice is idle. The list is mutable so that this const query can
  // prune it.
  std::erase_if(_oneShots, [&](const OneShot& s) { return !mixer.IsActive(s.voice); });
  return !_oneShots.empty();
}

float AudioSource::time() const { return Audio::mixer().Position(_voice); }
void AudioSource::SetTime(float seconds) { Audio::mixer().SetPosition(_voice, seconds); }

float AudioListener::volume() { return Audio::masterVolume(); }
void AudioListener::SetVolume(float volume) { Audio::SetMasterVolume(volume); }

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>();
  registry.Register<AudioListener>();
}

}  // namespace zr
