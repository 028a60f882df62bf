#pragma once

namespace zr {
class ComponentRegistry;
}

namespace App::Game {

// The stage side of the in-game scene: stage root and look views, the small
// stage components, the overlay, the stage and player dispatchers and the
// debug stage creator.
void RegisterStageComponents(zr::ComponentRegistry& registry);

}  // namespace App::Game
