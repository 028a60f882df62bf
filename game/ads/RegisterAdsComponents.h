/*
 * Declares the ads module's registration function, which RegisterGameComponents calls.
 */
#pragma once

namespace zr {
class ComponentRegistry;
}

namespace MardleLib {
void RegisterAdsComponents(zr::ComponentRegistry& registry);
}
