/*
 * Records a body's local pose when a ride starts, adds a position sample per frame, and later
 * tweens the body back. RecordStart fills the sample list that both rewinds read, so it has to
 * come first; both hand their movement to StartRewind, which adds the turn.
 */
#include "game/ingame/view/MemoryObject.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweening.h"

namespace App::Game::View {

void MemoryObject::RecordStart() {
  _isRecording = true;
  _positions.push_back(transform().localPosition());
  _rotation = transform().localRotation();
}

void MemoryObject::Update() {
  // One sample per rendered frame for as long as the ride lasts.
  if (_isRecording) _positions.push_back(transform().localPosition());
}

bool MemoryObject::CanRewind(const char* what) const {
  if (!_positions.empty()) return true;
  zr::Log::Warning(std::string("MemoryObject '") + sceneObject().name() + "': " + what +
                   " before anything was recorded; it stays where it is");
  return false;
}

void MemoryObject::StartRewind(const zr::TweenHandle& move, float duration) {
  // A second rewind takes over from the first instead of fighting it.
  _rewind.Kill();
  _rewind = zr::Tweens::Sequence()
                .Append(move)
                .Join(zr::DOLocalRotateQuaternion(transform(), _rotation, duration))
                .SetTarget(&sceneObject());
}

void MemoryObject::Rewind(float duration) {
  // Sampling stops before the glide begins, otherwise Update would append the way back to the
  // samples.
  _isRecording = false;
  if (!CanRewind("Rewind")) return;
  StartRewind(zr::DOLocalMove(transform(), _positions.front(), duration), duration);
}

void MemoryObject::RewindWithPath(float duration) {
  _isRecording = false;
  if (!CanRewind("RewindWithPath")) return;
  // Reversed copy: samples A, B, C become C, B, A, so the path ends on the ride's first position.
  std::vector<zr::Vector3> back(_positions.rbegin(), _positions.rend());
  StartRewind(zr::DOLocalPath(transform(), std::move(back), duration, zr::PathType::Linear, zr::PathMode::Full3D, 10),
              duration);
}

// The tween works on this object's transform, so it must not outlive it.
void MemoryObject::OnDestroy() { _rewind.Kill(); }

}  // namespace App::Game::View
