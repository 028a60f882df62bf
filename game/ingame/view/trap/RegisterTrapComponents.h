#pragma once
// Registers the trap and hazard-surface component types and the animation
// event the cannon's firing clip calls.

namespace zr {
class ComponentRegistry;
}

namespace App::Game {

void RegisterTrapComponents(zr::ComponentRegistry& registry);

}  // namespace App::Game
