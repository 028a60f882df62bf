#pragma once

namespace zr {

class ComponentRegistry;

// Registers the renderer's component types (Camera, MeshFilter, MeshRenderer,
// LineRenderer, ParticleSystem, ParticleSystemRenderer, Light, AmbientLight),
// the "MainCamera" tag and the primitive mesh paths ("Primitives/Cube", ...).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace zr
