/*
 * Tracks enabled lights and the ambient colour. Lights join a shared list when enabled and leave
 * it when disabled, and main() takes its front entry; the ambient colour lives in the current
 * StateContext, where AmbientLight writes its own on enabling.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/state/StateContext.h"

namespace zr {

namespace {
struct AmbientState {
  Color color{0.4f, 0.42f, 0.46f, 1.0f};
};
Color& Ambient() { return StateContext::Current().Get<AmbientState>().color; }
}  // namespace

Light::~Light() = default;

void Light::OnEnable() { _enabledEntry.Join(this); }
void Light::OnDisable() { _enabledEntry.Leave(); }

Light* Light::main() {
  const auto& all = EnabledList<Light>::All();
  return all.empty() ? nullptr : all.front();
}

void Light::Fields(FieldVisitor& f) {
  f("lightType", _type);
  f("color", _color);
  f("intensity", _intensity);
  f("shadows", _shadows);
  f("shadowStrength", _shadowStrength, &Light::SetShadowStrength, this);
}

// NaN is tested first because std::clamp would return it unchanged; the old strength then stays.
// 1.5 is stored as 1.
void Light::SetShadowStrength(float s) {
  if (!std::isnan(s)) _shadowStrength = std::clamp(s, 0.0f, 1.0f);
}

Color RenderSettings::ambientLight() { return Ambient(); }
void RenderSettings::SetAmbientLight(const Color& c) { Ambient() = c; }

void AmbientLight::Fields(FieldVisitor& f) { f("color", _color); }
void AmbientLight::OnEnable() { RenderSettings::SetAmbientLight(_color); }

}  // namespace zr
