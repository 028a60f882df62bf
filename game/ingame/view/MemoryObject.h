#pragma once
// Makes a moving body rewindable: remembers its local pose from the moment
// the ride starts, samples the local position every frame while the ride
// lasts, and on request glides back to the remembered pose. Lives exactly as
// long as one player object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace App::Game::View {

class MemoryObject : public zr::Component {
  ZR_COMPONENT(MemoryObject)
 public:
  // Starts sampling; the first call's sample is the pose the rewind returns to.
  void RecordStart();
  // Stops sampling and moves straight back to the first sample while turning
  // back to the recorded rotation, both over `duration` seconds.
  void Rewind(float duration);
  // As Rewind, but back along the recorded samples, last one first.
  void RewindWithPath(float duration);

  bool isRecording() const { return _isRecording; }
  const std::vector<zr::Vector3>& positions() const { return _positions; }
  const zr::Quaternion& rotation() const { return _rotation; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // False (with a log line) when nothing was recorded to go back to.
  bool CanRewind(const char* what) const;
  void StartRewind(const zr::TweenHandle& move, float duration);

  std::vector<zr::Vector3> _positions;
  zr::Quaternion _rotation = zr::Quaternion::identity;
  bool _isRecording = false;
  zr::SequenceHandle _rewind;
};

}  // namespace App::Game::View
