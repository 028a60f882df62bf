#pragma once

namespace zr {

class ComponentRegistry;

// Registers Animator and Animation.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace zr
