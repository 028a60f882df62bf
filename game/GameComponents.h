#pragma once

namespace zr {
class ComponentRegistry;
}

namespace ziprail {

// Registers every component type of the game, so templates can name them.
void RegisterGameComponents(zr::ComponentRegistry& registry);

}  // namespace ziprail
