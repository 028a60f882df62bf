#include "engine/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace zr {

void RegisterEngineComponents([[maybe_unused]] ComponentRegistry& registry) {
  // Engine modules add their component types here as they arrive.
}

}  // namespace zr
