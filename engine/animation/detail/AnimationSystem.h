#pragma once
// The frame hooks that drive every enabled Animator and Animation of the
// current engine: one hook after Update (Normal and UnscaledTime), one in
// the fixed step (AnimatePhysics). Installed on an engine the first time a
// player is enabled there.
namespace zr {
class Animator;
class Animation;
}  // namespace zr

namespace zr::animation_detail {

void AddAnimator(Animator* animator);
void RemoveAnimator(Animator* animator);
void AddPlayer(Animation* player);
void RemovePlayer(Animation* player);

}  // namespace zr::animation_detail
