/*
 * Gathers the set-up of the render types in one call: component types go into the registry passed
 * in, while the tag and the primitive mesh paths go through static calls that take no registry.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace zr {

void RegisterRenderComponents(ComponentRegistry& registry) {
  // Renderer has no entry, as its pure virtual bounds() makes it abstract.
  registry.Register<Camera>();
  registry.Register<MeshFilter>();
  registry.Register<MeshRenderer>();
  registry.Register<SkinnedMeshRenderer>();
  registry.Register<LineRenderer>();
  registry.Register<ParticleSystem>();
  registry.Register<ParticleSystemRenderer>();
  registry.Register<Light>();
  registry.Register<AmbientLight>();
  Tags::Register(Camera::kMainCameraTag);
  Mesh::RegisterPrimitivePaths();
}

}  // namespace zr
