#include "engine/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace zr {

void RegisterEngineComponents([[maybe_unused]] ComponentRegistry& registry) {
  // Every engine module with component types registers them here.
  RegisterPhysicsComponents(registry);
  RegisterAudioComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace zr
