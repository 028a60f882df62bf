/*
 * Ties the surface and the agent to the component registry, so that one call makes both types
 * known.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace zr {

void RegisterNavigationComponents(ComponentRegistry& registry) {
  registry.Register<NavMeshSurface>();
  registry.Register<NavMeshAgent>();
}

}  // namespace zr
