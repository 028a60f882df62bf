#pragma once
namespace zr {
class ComponentRegistry;
}

namespace Quor {

// Registers the consent library's components (dialog, links, deep-link handler).
void RegisterConsentComponents(zr::ComponentRegistry& registry);

}  // namespace Quor
