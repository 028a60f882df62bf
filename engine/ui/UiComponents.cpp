/*
 * Hands the registry each interface component type it lists, one template call per type and no
 * other state. The type is known only at compile time, so another component type needs its header
 * included above and a line of its own in the list.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"

namespace zr {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Canvas>();
  registry.Register<CanvasScaler>();
  registry.Register<CanvasGroup>();
  registry.Register<Image>();
  registry.Register<RawImage>();
  registry.Register<Text>();
  registry.Register<RichText>();
  registry.Register<Button>();
  registry.Register<ClickDetector>();
  registry.Register<Slider>();
  registry.Register<Dropdown>();
  registry.Register<HorizontalScrollSnap>();
  registry.Register<AspectRatioFitter>();
  registry.Register<SafeArea>();
  registry.Register<RectMask2D>();
}

}  // namespace zr
