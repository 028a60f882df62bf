#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/ClipTiming.h"
#include "engine/animation/detail/AnimationSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

namespace zr {

void Animation::Fields(FieldVisitor& f) {
  f("clip", _clipName);
  f("wrapMode", _wrapMode);
  f("speed", _speed);
  f("playAutomatically", _playAutomatically);
}

void Animation::Awake() {
  if (!std::isfinite(_speed)) _speed = 1;
  if (!_clip && !_clipName.empty()) {
    std::string why;
    ClipPtr clip = ClipLibrary::Find(_clipName, &why);
    if (clip)
      SetClip(std::move(clip));
    else
      Log::Warning("Animation on \"" + sceneObject().name() + "\": " + why);
  }
}

void Animation::OnEnable() {
  animation_detail::AddPlayer(this);
  if (_playAutomatically && _clip && !_playing) Play();
}

void Animation::OnDisable() { animation_detail::RemovePlayer(this); }
void Animation::OnDestroy() { animation_detail::RemovePlayer(this); }

void Animation::SetClip(ClipPtr clip) {
  _clip = std::move(clip);
  _pose.Reset(&sceneObject(), "Animation on \"" + sceneObject().name() + "\"");
  _binding = _pose.Bind(_clip);
  _playing = false;
  _time = 0;
  _fresh = true;
}

WrapMode Animation::EffectiveWrap() const {
  if (_wrapMode != WrapMode::Default) return _wrapMode;
  return _clip && _clip->loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::Play() {
  if (!_clip) return;
  if (!_playing) _fresh = true;
  _playing = true;
}

void Animation::Stop() {
  _playing = false;
  _time = 0;
  _fresh = true;
}

void Animation::Rewind() {
  _time = 0;
  _fresh = true;
  if (_clip) WriteAt(0);
}

void Animation::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  _time = seconds;
  _fresh = true;
}

void Animation::WriteAt(double time) {
  const WrapMode mode = EffectiveWrap();
  const ClipWrap wrap = mode == WrapMode::Loop       ? ClipWrap::Loop
                        : mode == WrapMode::PingPong ? ClipWrap::PingPong
                                                     : ClipWrap::Once;
  _values = _pose.defaults();
  PoseBinding::Sample(_binding, WrapClipTime(time, _clip->length, wrap), _values);
  _pose.Apply(_values, _binding);
}

void Animation::Evaluate(float deltaTime) {
  if (!_playing || !_clip || !isActiveAndEnabled() || !std::isfinite(deltaTime)) return;
  const WrapMode mode = EffectiveWrap();
  const ClipWrap wrap = mode == WrapMode::Loop       ? ClipWrap::Loop
                        : mode == WrapMode::PingPong ? ClipWrap::PingPong
                                                     : ClipWrap::Once;
  const double from = _time;
  double to = _time + static_cast<double>(std::max(0.f, deltaTime)) * _speed;
  const double length = _clip->length;
  const bool ends = mode == WrapMode::Once || mode == WrapMode::ClampForever;
  if (ends) to = std::clamp(to, 0.0, length);

  _events.clear();
  CollectPassedEvents(*_clip, from, to, wrap, _fresh, _events);
  _fresh = false;
  _time = to;
  WriteAt(to);
  const bool finished = mode == WrapMode::Once && (_speed >= 0 ? to >= length : to <= 0);
  if (finished) {
    _playing = false;
    _time = 0;
    _fresh = true;
  }

  const std::vector<const AnimationEvent*> events = _events;
  const ClipPtr keep = _clip;  // a handler may change the clip
  Ref<Component> self(this);
  for (const AnimationEvent* e : events) {
    if (!self || !isActiveAndEnabled()) return;
    AnimationEventMethods::Instance().Dispatch(sceneObject(), *e, keep->name);
  }
}

}  // namespace zr
