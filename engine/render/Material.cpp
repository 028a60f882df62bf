/*
 * Stores a shader with named floats, vectors and textures, and hands out shared materials by path
 * or by shader. Load looks in the current run's cache, then among the registered originals, then
 * parses the JSON resource through FromJson. Registered originals live in a process-wide table and
 * are copied into a run on first use, so what one run changes does not reach the next. Loaded
 * materials and per-shader defaults sit in the run's StateContext, in separate tables.
 */
#include "engine/render/Material.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureResources.h"
#include "engine/state/StateContext.h"

namespace zr {

namespace {
// Linear search. The pointer goes into the vector, so it is good only until an entry is added to
// that table.
template <class T>
T* FindIn(std::vector<std::pair<std::string, T>>& table, std::string_view name) {
  for (auto& [k, v] : table)
    if (k == name) return &v;
  return nullptr;
}
template <class T>
const T* FindIn(const std::vector<std::pair<std::string, T>>& table, std::string_view name) {
  for (auto& [k, v] : table)
    if (k == name) return &v;
  return nullptr;
}
// Overwrites an existing entry, which keeps each name at most once per table.
template <class T>
void SetIn(std::vector<std::pair<std::string, T>>& table, std::string_view name, T value) {
  if (T* slot = FindIn(table, name)) {
    *slot = std::move(value);
    return;
  }
  table.emplace_back(std::string(name), std::move(value));
}

using MaterialTable = std::map<std::string, std::shared_ptr<Material>, std::less<>>;

// The run's shared materials: loaded ones by path, defaults by shader. They
// are shared and may be changed, so a new run starts with none.
struct Materials {
  MaterialTable loaded;
  MaterialTable defaults;
};
// Looked up on each call, so the tables are those of whichever context is current.
Materials& RunMaterials() { return StateContext::Current().Get<Materials>(); }
MaterialTable& Cache() { return RunMaterials().loaded; }
}  // namespace

Material::Material(std::string_view shaderName) { SetShader(shaderName); }
// Memberwise: the tables are duplicated, but the textures in them are shared with the source.
Material::Material(const Material& other) = default;
Material& Material::operator=(const Material& other) = default;
Material::~Material() = default;

// Leaves _shader non-null whatever the name, which renderQueue() and shader() rely on. The stored
// name is that of the shader in use, not the one asked for.
void Material::SetShader(std::string_view shaderName) {
  const ShaderInfo* s = Shader::Find(shaderName);
  if (!s) {
    Log::Warning("Material '" + _name + "': unknown shader '" + std::string(shaderName) +
                 "', drawing it Unlit");
    s = &Shader::Get(ShaderKind::Unlit);
  }
  _shader = s;
  _shaderName = std::string(s->name);
}

// Any negative value means unset, so SetRenderQueue(-1) goes back to the shader's queue.
int Material::renderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->renderQueue; }
bool Material::transparent() const { return renderQueue() >= RenderQueue::FirstTransparent; }

// The tables are independent: one name can hold a float and a vector at once, and setting either
// leaves the other. A texture slot set to null still counts.
bool Material::HasProperty(std::string_view name) const {
  return FindIn(_floats, name) || FindIn(_vectors, name) || FindIn(_textures, name);
}

void Material::SetFloat(std::string_view name, float value) { SetIn(_floats, name, value); }
float Material::GetFloat(std::string_view name, float fallback) const {
  const float* v = FindIn(_floats, name);
  return v ? *v : fallback;
}
void Material::SetColor(std::string_view name, const Color& value) {
  SetIn(_vectors, name, static_cast<Vector4>(value));
}
Color Material::GetColor(std::string_view name, const Color& fallback) const {
  const Vector4* v = FindIn(_vectors, name);
  return v ? Color(*v) : fallback;
}
void Material::SetVector(std::string_view name, const Vector4& value) { SetIn(_vectors, name, value); }
Vector4 Material::GetVector(std::string_view name, const Vector4& fallback) const {
  const Vector4* v = FindIn(_vectors, name);
  return v ? *v : fallback;
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
  SetIn(_textures, name, std::move(texture));
}
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
  const auto* v = FindIn(_textures, name);
  return v ? *v : nullptr;
}

std::shared_ptr<Material> Material::FromJson(std::string_view text, std::string name, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<Material> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // No callback, no exceptions, comments allowed: bad syntax comes back as a discarded value,
  // caught on the next line.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto shaderIt = j.find("shader");
  if (shaderIt == j.end() || !shaderIt->is_string()) return fail("\"shader\" must name a shader");
  std::string shaderName = shaderIt->get<std::string>();
  // Checked before construction, because the constructor would accept an unknown name and fall
  // back to Unlit.
  if (!Shader::Find(shaderName)) return fail("unknown shader \"" + shaderName + "\"");
  auto m = std::make_shared<Material>(shaderName);
  m->SetName(std::move(name));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "shader") continue;
    if (key == "renderQueue") {
      // A float such as 2000.0 is refused too.
      if (!it->is_number_integer()) return fail("\"renderQueue\" must be an integer");
      int q = it->get<int>();
      if (q < 0 || q > 5000) return fail("\"renderQueue\" must lie in 0..5000");
      m->SetRenderQueue(q);
    } else if (key == "properties") {
      if (!it->is_object()) return fail("\"properties\" must be an object");
      for (auto p = it->begin(); p != it->end(); ++p) {
        const std::string& prop = p.key();
        const nlohmann::json& v = p.value();
        if (v.is_number()) {
          m->SetFloat(prop, v.get<float>());
        } else if (v.is_string()) {
          Color c;
          if (!ColorUtility::TryParseHtmlString(v.get<std::string>(), c))
            return fail("property \"" + prop + "\": not a colour: " + v.dump());
          m->SetColor(prop, c);
        } else if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
          // Missing components stay 0: [0.5, 2] becomes (0.5, 2, 0, 0).
          float f[4] = {0, 0, 0, 0};
          for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number())
              return fail("property \"" + prop + "\": element " + std::to_string(i) + " is not a number");
            f[i] = v[i].get<float>();
          }
          // Colours written as [r, g, b] mean opaque.
          if (v.size() == 3) f[3] = 1.0f;
          m->SetVector(prop, Vector4(f[0], f[1], f[2], f[3]));
        } else if (v.is_object() && v.size() == 1 && v.contains("texture") && v["texture"].is_string()) {
          // A texture the material cannot find leaves the slot empty (drawn
          // plain white): the material itself is still usable.
          const std::string texturePath = v["texture"].get<std::string>();
          if (auto texture = TextureResources::Load(texturePath))
            m->SetTexture(prop, std::move(texture));
          else
            Log::Warning("Material '" + m->name() + "': property \"" + prop + "\": no texture \"" +
                         texturePath + "\"");
        } else {
          // Also reached by booleans, null, arrays of one or five elements, and a texture object
          // with a second key.
          return fail("property \"" + prop +
                      "\": expected a number, a colour string, 2-4 numbers or {\"texture\": path}");
        }
      }
    } else {
      return fail("unknown key \"" + key + "\" (use shader, renderQueue, properties)");
    }
  }
  return m;
}

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Registered() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  return materials;
}
}  // namespace

void Material::Register(std::string path, std::shared_ptr<Material> material) {
  // Must come before the next line, which moves path away. Registering a path again replaces the
  // original, but a run that has already loaded it keeps its copy until ClearCache.
  Resources::RegisterBuiltin(path);
  Registered()[std::move(path)] = std::move(material);
}

std::shared_ptr<Material> Material::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // A registered material is the original; each run shares a copy of its own.
  if (auto it = Registered().find(path); it != Registered().end()) {
    // A null registration ends the lookup here, without trying a file.
    if (!it->second) return nullptr;
    auto copy = std::make_shared<Material>(*it->second);
    cache.emplace(std::string(path), copy);
    return copy;
  }
  // Failures are not cached, so a later Load of the same path tries again and logs again.
  auto text = Resources::LoadText(path);
  if (!text) {
    Log::Warning("Material: no material " + Resources::DisplayName(path));
    return nullptr;
  }
  std::string error;
  auto m = FromJson(*text, std::string(path), &error);
  if (!m) {
    Log::Warning("Material " + Resources::DisplayName(path) + ": " + error);
    return nullptr;
  }
  cache.emplace(std::string(path), m);
  return m;
}

// Keyed by the name asked for, so an unknown shader gets its own entry, drawn Unlit, and warns
// only when that is created. The reference points into a std::map node, which later insertions do
// not move.
const std::shared_ptr<Material>& Material::Default(std::string_view shaderName) {
  MaterialTable& defaults = RunMaterials().defaults;
  if (auto it = defaults.find(shaderName); it != defaults.end()) return it->second;
  auto m = std::make_shared<Material>(shaderName);
  m->SetName("Default-" + std::string(shaderName));
  return defaults.emplace(std::string(shaderName), std::move(m)).first->second;
}

// Defaults stay. Holders of a dropped material keep it alive, but the next Load of its path makes
// a separate instance.
void Material::ClearCache() { Cache().clear(); }

}  // namespace zr
