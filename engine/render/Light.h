#pragma once
// Lighting: one directional light (the first enabled one lights the frame)
// plus a flat ambient term. The light shines along its transform's forward.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "engine/render/EnabledList.h"

namespace zr {

ZR_ENUM(LightType, int, Directional)
// Soft filters the shadow map (PCF); Hard takes one sample.
ZR_ENUM(LightShadows, int, None, Hard, Soft)

class Light : public Component {
  ZR_COMPONENT(Light)

  ~Light() override;

  LightType type() const { return _type; }
  const Color& color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  float intensity() const { return _intensity; }
  void SetIntensity(float v) { _intensity = v; }
  LightShadows shadows() const { return _shadows; }
  void SetShadows(LightShadows s) { _shadows = s; }
  // 0 = no darkening in shadow, 1 = only ambient light in shadow; clamped
  // to that range, NaN refused.
  float shadowStrength() const { return _shadowStrength; }
  void SetShadowStrength(float s);

  // The light of the frame: the first enabled one, or null.
  static Light* main();

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType _type = LightType::Directional;
  Color _color = Color::white;
  float _intensity = 1.0f;
  LightShadows _shadows = LightShadows::Soft;
  float _shadowStrength = 0.8f;
  EnabledList<Light> _enabledEntry;
};

// The ambient colour of the current run (StateContext.h); a new engine
// starts with the default grey.
class RenderSettings {
 public:
  static Color ambientLight();
  static void SetAmbientLight(const Color& c);
};

// Sets RenderSettings' ambient colour while enabled (templates and scenes
// carry their lighting this way).
class AmbientLight : public Component {
  ZR_COMPONENT(AmbientLight)

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;

 private:
  Color _color{0.4f, 0.42f, 0.46f, 1.0f};
};

}  // namespace zr
