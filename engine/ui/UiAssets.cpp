/*
 * Computes the size and texture coordinates of sprites and resolves resource paths to sprites and
 * materials. Registered sprites, both loaders and the set of reported misses sit in one State,
 * which is fetched anew through S() at each use and so follows the current StateContext. Both
 * lookups treat an empty path as no asset, without a warning.
 */
#include "engine/ui/UiAssets.h"

#include <map>
#include <set>

#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureResources.h"
#include "engine/state/StateContext.h"

namespace zr {

Vector2 Sprite::size() const {
  if (!texture) return Vector2::zero;
  // A rect with either side at zero or below counts as unset, so 32 by 0 gives the whole texture's
  // size.
  if (rect.width > 0.f && rect.height > 0.f) return rect.size();
  return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Rect Sprite::uvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0 || rect.width <= 0.f || rect.height <= 0.f)
    return Rect(0.f, 0.f, 1.f, 1.f);
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  // In a 128 by 64 texture, a 32 by 32 rect at (64, 0) becomes (0.5, 0, 0.25, 0.5).
  return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

namespace UiAssets {
namespace {
struct State {
  std::map<std::string, Sprite, std::less<>> sprites;
  SpriteLoader spriteLoader;
  MaterialLoader materialLoader;
  std::set<std::string, std::less<>> reported;
};
constexpr std::string_view kTextureFolder = "Textures/";
State& S() { return StateContext::Current().Get<State>(); }
void ReportOnce(std::string_view what, std::string_view path) {
  // The kind is part of the key, so a sprite and a material missing under the same path each get
  // their line.
  std::string key = std::string(what) + ":" + std::string(path);
  if (S().reported.insert(key).second)
    Log::Warning("UI: no " + std::string(what) + " at \"" + std::string(path) + "\"; drawing without it");
}
}  // namespace

void RegisterSprite(std::string path, Sprite sprite) {
  // Has to come before the next line, which moves the path away.
  Resources::RegisterBuiltin(path);  // so templates naming it pass their resource check
  S().sprites[std::move(path)] = std::move(sprite);
}
void SetSpriteLoader(SpriteLoader loader) { S().spriteLoader = std::move(loader); }

std::optional<Sprite> FindSprite(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (auto it = S().sprites.find(path); it != S().sprites.end()) return it->second;
  // A loader result without a texture is not accepted; the search goes on to the texture recipes.
  if (S().spriteLoader)
    if (auto s = S().spriteLoader(path); s && s->valid()) return s;
  // Texture recipes (resources/Textures/...) serve as sprites of their whole texture.
  if (path.starts_with(kTextureFolder))
    if (auto texture = TextureResources::Load(path)) {
      Sprite sprite;
      sprite.texture = std::move(texture);
      return sprite;
    }
  ReportOnce("sprite", path);
  return std::nullopt;
}

void SetMaterialLoader(MaterialLoader loader) { S().materialLoader = std::move(loader); }

std::shared_ptr<Material> LoadMaterial(std::string_view path) {
  if (path.empty()) return nullptr;
  // An installed loader replaces Material::Load entirely: when it returns null there is no second
  // attempt.
  if (S().materialLoader) {
    if (auto m = S().materialLoader(path)) return m;
    ReportOnce("material", path);
    return nullptr;
  }
  return Material::Load(path);  // logs on its own when missing
}

}  // namespace UiAssets
}  // namespace zr
