/*
 * Hands the two clip-playing component types to the caller's registry and keeps no state itself.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace zr {

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Register<Animator>();
  registry.Register<Animation>();
}

}  // namespace zr
