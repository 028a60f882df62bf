#include "engine/EngineComponents.h"

#include <string>
#include <utility>

#include "engine/animation/AnimatableProperties.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/model/Model.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

namespace zr {
namespace {

// "color.r", "color.g", "color.b", "color.a" of a graphic.
template <class G>
void AddColorChannels(AnimatableProperties& p) {
  const std::pair<const char*, float Color::*> channels[] = {
      {"color.r", &Color::r}, {"color.g", &Color::g}, {"color.b", &Color::b}, {"color.a", &Color::a}};
  for (const auto& entry : channels) {
    float Color::*channel = entry.second;
    p.Add<G>(
        entry.first, [channel](G& g) { return g.color().*channel; },
        [channel](G& g, float v) {
          Color c = g.color();
          c.*channel = v;
          g.SetColor(c);
        });
  }
}

// "material.<float>" of a renderer: the renderer's own material copy, so
// one animated ring does not change every ring sharing the material.
template <class R>
PropertyOf<R> MaterialFloat(std::string_view name) {
  std::string key(name);
  return {[key](R& r) {
            auto m = r.sharedMaterial();
            return m ? m->GetFloat(key) : 0.f;
          },
          [key](R& r, float v) {
            if (auto m = r.material()) m->SetFloat(key, v);
          }};
}

// The floats clips may animate on engine components.
void RegisterAnimatableProperties() {
  AnimatableProperties& p = AnimatableProperties::Instance();
  AddColorChannels<Image>(p);
  AddColorChannels<RawImage>(p);
  AddColorChannels<Text>(p);
  p.Add<Image>(
      "fillAmount", [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); });
  p.Add<CanvasGroup>(
      "alpha", [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); });
  p.Add<RectTransform>(
      "anchoredPosition.x", [](RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float v) {
        r.SetAnchoredPosition({v, r.anchoredPosition().y});
      });
  p.Add<RectTransform>(
      "anchoredPosition.y", [](RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float v) {
        r.SetAnchoredPosition({r.anchoredPosition().x, v});
      });
  p.Add<RectTransform>(
      "sizeDelta.x", [](RectTransform& r) { return r.sizeDelta().x; },
      [](RectTransform& r, float v) {
        r.SetSizeDelta({v, r.sizeDelta().y});
      });
  p.Add<RectTransform>(
      "sizeDelta.y", [](RectTransform& r) { return r.sizeDelta().y; },
      [](RectTransform& r, float v) {
        r.SetSizeDelta({r.sizeDelta().x, v});
      });
  p.Add<Light>(
      "intensity", [](Light& l) { return l.intensity(); }, [](Light& l, float v) { l.SetIntensity(v); });
  p.AddFamily<MeshRenderer>("material.", MaterialFloat<MeshRenderer>);
}

}  // namespace

void RegisterEngineComponents([[maybe_unused]] ComponentRegistry& registry) {
  // Every engine module with component types registers them here.
  RegisterPhysicsComponents(registry);
  RegisterPhysics2DComponents(registry);
  RegisterNavigationComponents(registry);
  RegisterAudioComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
  RegisterAnimatableProperties();
  // Models are templates too ("Models/Rider").
  Model::RegisterModelResources();
}

}  // namespace zr
