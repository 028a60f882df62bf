#pragma once
// A single-clip player for simple loops that need no state machine (a
// spinning part, a blinking light, a waving flag): Play, Stop, Rewind and a
// wrap mode. It samples its clip on the objects below it every frame while
// playing, and calls the clip's events like an Animator does.
//
// Template fields: "clip" (a clip name, see ClipLibrary: "Animations/Blink"
// or "Models/Flag#Wave"), "wrapMode" (Default: the clip's own loop flag, Once,
// Loop, PingPong, ClampForever), "speed", "playAutomatically".
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/PoseBinding.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace zr {

// Once plays to the end, shows the last frame and stops (time back to 0);
// ClampForever holds the last frame and keeps playing.
ZR_ENUM(WrapMode, int, Default, Once, Loop, PingPong, ClampForever)

class Animation : public Component {
  ZR_COMPONENT(Animation)

  const ClipPtr& clip() const { return _clip; }
  // Takes this clip (binding it to the objects below); stops playback.
  void SetClip(ClipPtr clip);

  // Plays the clip from where it is (from the start after Stop or the end of a Once clip).
  void Play();
  // Stops and rewinds; the objects keep the pose last written.
  void Stop();
  // Back to the start without stopping; the start pose is written at once.
  void Rewind();
  bool isPlaying() const { return _playing; }

  // Seconds of playback (unwrapped: counts on past the length in loops).
  float time() const { return static_cast<float>(_time); }
  void SetTime(float seconds);
  float speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  WrapMode wrapMode() const { return _wrapMode; }
  void SetWrapMode(WrapMode mode) { _wrapMode = mode; }

  // Advances by deltaTime seconds and writes the pose; what the frame hook
  // calls. Does nothing while stopped or not active and enabled.
  void Evaluate(float deltaTime);

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  WrapMode EffectiveWrap() const;
  void WriteAt(double time);

  std::string _clipName;
  WrapMode _wrapMode = WrapMode::Default;
  float _speed = 1;
  bool _playAutomatically = true;

  ClipPtr _clip;
  PoseBinding _pose;
  ClipBinding _binding;
  PoseValues _values;
  double _time = 0;
  bool _playing = false;
  bool _fresh = true;  // the next step also fires events at its start time
  std::vector<const AnimationEvent*> _events;
};

}  // namespace zr
