#pragma once

namespace zr {

class ComponentRegistry;

// Registers every component type the engine itself provides (renderers,
// colliders, UI, ...), so templates can name them. Each engine module adds
// its types here; the app and the tools call it once at start-up.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace zr
