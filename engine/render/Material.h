#pragma once
// A shader plus named values: floats, colours, vectors and textures. Renderers
// share materials through std::shared_ptr; Renderer::material() hands out a
// renderer's own copy when something means to change just that renderer.
//
// Materials load from resources/Materials/<name>.json:
//   { "shader": "Lit", "renderQueue": 2000,
//     "properties": { "_Color": "#FF8040", "_Glossiness": 0.2, "_Offset": [0, 1, 0, 0] } }
// A string property is a colour; a number a float; an array of 2-4 numbers a vector;
// {"texture": "Textures/Line/Stripes"} a texture (TextureResources.h).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace zr {

class Texture2D;
struct ShaderInfo;

class Material {
 public:
  explicit Material(std::string_view shaderName = "Lit");
  // A copy is a new, independent instance with the same values.
  Material(const Material& other);
  Material& operator=(const Material& other);
  ~Material();

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // An unknown shader name logs and falls back to "Unlit" (drawn, visibly plain).
  const std::string& shaderName() const { return _shaderName; }
  const ShaderInfo& shader() const { return *_shader; }
  void SetShader(std::string_view shaderName);

  // The shader's queue unless set; >= 2501 is drawn as transparent.
  int renderQueue() const;
  void SetRenderQueue(int queue) { _renderQueue = queue; }
  bool transparent() const;

  bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // `fallback` when the material has no such float.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name, const Color& fallback = Color::white) const;
  void SetVector(std::string_view name, const Vector4& value);
  Vector4 GetVector(std::string_view name, const Vector4& fallback = {}) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

  // The shared material at resources/<path>.json (cached: every caller gets
  // the same instance). Null with a log line when missing or malformed.
  static std::shared_ptr<Material> Load(std::string_view path);
  // Parses the JSON form. Null with the reason in *error.
  static std::shared_ptr<Material> FromJson(std::string_view text, std::string name, std::string* error);
  // Materials made elsewhere (a model file's materials) under a resource
  // path, so templates name them like files. The registered material is the
  // original, kept for the process; Load hands each run its own shared copy
  // (ClearCache drops the run's copies, not the originals).
  static void Register(std::string path, std::shared_ptr<Material> material);
  // A shared default per shader ("Lit" white, ...), for renderers without a material.
  static const std::shared_ptr<Material>& Default(std::string_view shaderName);
  static void ClearCache();

 private:
  template <class T>
  using Table = std::vector<std::pair<std::string, T>>;

  std::string _name;
  std::string _shaderName;
  const ShaderInfo* _shader = nullptr;
  int _renderQueue = -1;
  Table<float> _floats;
  Table<Vector4> _vectors;  // colours too: they are read back as either
  Table<std::shared_ptr<Texture2D>> _textures;
};

}  // namespace zr
