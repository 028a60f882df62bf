#include "engine/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/model/Model.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace zr {

void RegisterEngineComponents([[maybe_unused]] ComponentRegistry& registry) {
  // Engine modules add their component types here as they arrive.
  RegisterPhysicsComponents(registry);
  RegisterAudioComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
  // Models are templates too ("Models/Rider").
  Model::RegisterModelResources();
}

}  // namespace zr
