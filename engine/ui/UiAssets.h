#pragma once
// Sprites and materials that interface content names by resource path.
//
// Sprites are textures (or parts of one) the game generates or loads; code
// registers them under a path so images in templates can name them. A path
// nobody registered goes to the loader, if one is installed (the renderer's
// image loader, for instance). Materials by path come from the renderer's
// material files unless a loader is installed.
// Unknown paths give one log line and nothing (the image then draws its colour).
// Registrations and loaders belong to the current run (StateContext.h): a new
// engine starts with none.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace zr {

class Texture2D;
class Material;

struct Sprite {
  std::shared_ptr<Texture2D> texture;
  // The part of the texture, in texels (origin lower left); empty = all of it.
  Rect rect;

  bool valid() const { return texture != nullptr; }
  // Size in texels (the "native size" of an image showing it).
  Vector2 size() const;
  // The sub-rectangle in texture coordinates 0..1.
  Rect uvRect() const;
};

namespace UiAssets {

using SpriteLoader = std::function<std::optional<Sprite>(std::string_view path)>;
using MaterialLoader = std::function<std::shared_ptr<Material>(std::string_view path)>;

// Also makes the path a known resource, so templates may name it.
void RegisterSprite(std::string path, Sprite sprite);
void SetSpriteLoader(SpriteLoader loader);
// Registered first, then the loader, then a texture recipe when the path is
// under "Textures/"; nullopt (logged once per path) otherwise.
std::optional<Sprite> FindSprite(std::string_view path);

void SetMaterialLoader(MaterialLoader loader);
// The installed loader's material, else Material::Load; null (logged) when missing.
std::shared_ptr<Material> LoadMaterial(std::string_view path);

}  // namespace UiAssets
}  // namespace zr
