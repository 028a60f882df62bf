#pragma once

namespace zr {
class ComponentRegistry;
}

namespace App::Core {

// The clear screen, its roulette and widgets, and the demo that opens the screen alone.
void RegisterClearComponents(zr::ComponentRegistry& registry);

}  // namespace App::Core
