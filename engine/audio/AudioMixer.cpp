/*
 * Keeps a list of voices, each a clip with a fractional play position, and turns them into stereo
 * output or merely moves them on. Public methods take the mutex and then use Find or Run, which
 * don't lock; the mutex isn't recursive, so code holding it must not call a public method. Run
 * erases voices that reach their end, so an id can go stale at any time, and calls with a stale id
 * do nothing or return a neutral value.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace zr {
namespace {

// A non-finite volume becomes silence, but a non-finite pitch becomes normal speed.
float Volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float Pitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f; }

}  // namespace

// Call with _mutex held. The pointer is good only until _voices changes, as adding or erasing
// moves the elements.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (auto& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  for (auto& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  // Refusing empty clips here means each voice has at least one frame, which Run relies on when it
  // indexes and wraps.
  if (!clip || clip->samples() == 0) return 0;
  std::lock_guard lock(_mutex);
  if (static_cast<int>(_voices.size()) >= kMaxVoices) {
    // A burst of effects must not silence the music: one-shots give way first.
    auto oldest = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.loop; });
    // New voices go to the back, so the first match, or the front, is the oldest.
    _voices.erase(oldest != _voices.end() ? oldest : _voices.begin());
  }
  Voice v;
  // Ids only count up, so a stale id can't reach a newer voice.
  v.id = _nextId++;
  const float start = std::isfinite(settings.startSeconds) ? std::max(0.0f, settings.startSeconds) : 0.0f;
  // Converted at the clip's own rate: 0.5 s at 22050 Hz is frame 11025. This must precede the move
  // of `clip` below. A start past the end gives the end position: a one-shot finishes on the next
  // run and a loop wraps to its beginning.
  v.position = std::min<double>(start * clip->frequency(), clip->samples());
  v.clip = std::move(clip);
  v.volume = Volume(settings.volume);
  v.pitch = Pitch(settings.pitch);
  v.loop = settings.loop;
  _voices.push_back(std::move(v));
  return _voices.back().id;
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(_mutex);
  std::erase_if(_voices, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopAll() {
  std::lock_guard lock(_mutex);
  _voices.clear();
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(id)) v->volume = Volume(volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(id)) v->pitch = Pitch(pitch);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::SetPosition(VoiceId id, float seconds) {
  std::lock_guard lock(_mutex);
  // Seeking stops at the last frame (999 of 1000), so going too far doesn't by itself put the
  // voice past its end.
  if (Voice* v = Find(id))
    v->position = std::clamp<double>(std::isfinite(seconds) ? seconds * v->clip->frequency() : 0.0, 0.0,
                                     std::max(0, v->clip->samples() - 1));
}

bool AudioMixer::IsActive(VoiceId id) const {
  std::lock_guard lock(_mutex);
  return Find(id) != nullptr;
}

bool AudioMixer::IsPaused(VoiceId id) const {
  std::lock_guard lock(_mutex);
  const Voice* v = Find(id);
  return v && v->paused;
}

float AudioMixer::Position(VoiceId id) const {
  std::lock_guard lock(_mutex);
  const Voice* v = Find(id);
  // Divides by the clip's rate, not the mixer's, so this is time within the clip whatever the
  // pitch.
  return v ? static_cast<float>(v->position / v->clip->frequency()) : 0.0f;
}

int AudioMixer::activeVoices() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_voices.size());
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(_mutex);
  _masterVolume = Volume(volume);
}

float AudioMixer::masterVolume() const {
  std::lock_guard lock(_mutex);
  return _masterVolume;
}

void AudioMixer::SetMuted(bool muted) {
  std::lock_guard lock(_mutex);
  _muted = muted;
}

bool AudioMixer::muted() const {
  std::lock_guard lock(_mutex);
  return _muted;
}

void AudioMixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  // Run adds into the buffer, so it has to be silent first.
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard lock(_mutex);
  Run(out, frames);
  // Gain is applied after Run, so muted voices still move on and finish on time.
  const float gain = _muted ? 0.0f : _masterVolume;
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(_mutex);
  Run(nullptr, frames);
}

// Plays each voice into `out` (or only moves it on when out is null), with
// linear interpolation between clip frames for the pitch and rate change.
void AudioMixer::Run(float* out, int frames) {
  for (Voice& v : _voices) {
    if (v.paused) continue;
    const AudioClip& clip = *v.clip;
    const int length = clip.samples();
    const int channels = clip.channels();
    const float* data = clip.data().data();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves 0.5, a 44100 Hz clip at pitch
    // 2 moves 2.
    const double step = v.pitch * static_cast<double>(clip.frequency()) / AudioClip::kFrequency;
    if (!out) {
      // Moves the whole block at once. A loop of 1000 frames at 900, moved by 512, ends at 412; a
      // one-shot may run past its end and is erased below.
      v.position += step * frames;
      if (v.loop && length > 0) v.position = std::fmod(v.position, static_cast<double>(length));
      continue;
    }
    for (int i = 0; i < frames; ++i) {
      // One step may pass a whole short clip, so a loop wraps by the remainder.
      if (v.position >= length) {
        if (!v.loop) break;
        v.position = std::fmod(v.position, static_cast<double>(length));
      }
      const int i0 = static_cast<int>(v.position);
      const float frac = static_cast<float>(v.position - i0);
      // The last frame of a loop blends towards frame 0, which hides the seam; a one-shot holds
      // its last frame instead of reading past the data.
      const int i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
      float l0 = data[i0 * channels], l1 = data[i1 * channels];
      // For mono, channels - 1 is 0, so the right side reads the same sample as the left.
      float r0 = data[i0 * channels + channels - 1], r1 = data[i1 * channels + channels - 1];
      out[2 * i] += (l0 + (l1 - l0) * frac) * v.volume;
      out[2 * i + 1] += (r0 + (r1 - r0) * frac) * v.volume;
      v.position += step;
    }
    // The last step may have crossed the end; wrapping here keeps the position that Position()
    // reports inside the clip.
    if (v.loop && v.position >= length) v.position = std::fmod(v.position, static_cast<double>(length));
  }
  // Done after the loop, since erasing inside it would invalidate the iteration.
  std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.position >= v.clip->samples(); });
}

}  // namespace zr
