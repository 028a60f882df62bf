#pragma once
namespace zr {
class ComponentRegistry;
}

namespace App::Core {

// Registers boot's components: the launcher, the root scene's controller,
// the launch splash, the loading modal and the title screen.
void RegisterOutGameComponents(zr::ComponentRegistry& registry);

}  // namespace App::Core
