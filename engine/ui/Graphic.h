#pragma once
// Drawable interface elements: the Graphic base, Image and RawImage.
//
// A graphic fills a UiMesh in its own local space (the rect transform's rect,
// in canvas units); the interface renderer moves it to screen pixels and
// batches it. Graphics with raycastTarget catch pointers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiAssets.h"

namespace zr {

class Canvas;
class RectTransform;
class Texture2D;
class Material;

// Triangles of one texture, in local space.
struct UiMeshPart {
  std::shared_ptr<Texture2D> texture;  // null = white
  bool alphaOnly = false;
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
};

struct UiMesh {
  std::vector<UiMeshPart> parts;

  // The last part if it has this texture, else a new one.
  UiMeshPart& Part(const std::shared_ptr<Texture2D>& texture, bool alphaOnly = false);
  void AddQuad(UiMeshPart& part, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color);
  // A convex polygon as a fan.
  void AddFan(UiMeshPart& part, const std::vector<Vector2>& positions, const std::vector<Vector2>& uvs, Color32 color);
  bool empty() const;
  size_t vertexCount() const;
  void Clear() { parts.clear(); }
};

class Graphic : public Component {
 public:
  const Color& color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }
  const std::shared_ptr<Material>& material() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

  // A multiplier on the colour that buttons use for their pressed and
  // disabled looks, so colour fades of the graphic itself are left alone.
  const Color& tint() const { return _tint; }
  void SetTint(const Color& c) { _tint = c; }

  RectTransform& rectTransform();
  // The nearest enabled canvas above (or on) this object.
  Canvas* canvas();

  // Fills `mesh` in local space. `pixelScale` is screen pixels per local
  // unit (texts bake their glyphs at that size).
  virtual void PopulateMesh(UiMesh& mesh, float pixelScale) = 0;
  // Whether a point in local space hits this graphic (inside the rect by default).
  virtual bool HitsLocalPoint(Vector2 local);

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;

  Color _color = Color::white;
  bool _raycastTarget = true;
  ResourcePath _materialPath;
  std::shared_ptr<Material> _material;
  Color _tint = Color::white;
};

ZR_ENUM(ImageType, int, Simple, Sliced, Tiled, Filled)
ZR_ENUM(FillMethod, int, Horizontal, Vertical, Radial90, Radial180, Radial360)

// A sprite (or a plain colour). Filled images show a part of it:
// Horizontal (origin 0 left, 1 right), Vertical (0 bottom, 1 top), Radial90
// (origins the corners from lower left, clockwise), Radial180 (origins the
// edges bottom, left, top, right), Radial360 (the fill starts at the bottom,
// right, top or left). Sliced and Tiled draw like Simple.
class Image : public Graphic {
  ZR_COMPONENT(Image)

  const Sprite& sprite() const { return _sprite; }
  void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
  // Loads a registered sprite by resource path ("" clears it).
  void SetSpritePath(const std::string& path);

  ImageType type() const { return _type; }
  void SetType(ImageType t) { _type = t; }
  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool cw) { _fillClockwise = cw; }
  bool preserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on) { _preserveAspect = on; }

  // Sizes the rect to the sprite's texels (no sprite: unchanged).
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh, float pixelScale) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  Sprite _sprite;
  ResourcePath _spritePath;
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  float _fillAmount = 1.f;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
};

// A texture with a uv rectangle (render targets, captures).
class RawImage : public Graphic {
  ZR_COMPONENT(RawImage)

  const std::shared_ptr<Texture2D>& texture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture2D> texture) { _texture = std::move(texture); }
  Rect uvRect() const { return _uvRect; }
  void SetUvRect(Rect r) { _uvRect = r; }
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh, float pixelScale) override;
  void Fields(FieldVisitor& f) override;

 private:
  std::shared_ptr<Texture2D> _texture;
  Rect _uvRect{0.f, 0.f, 1.f, 1.f};
};

// The geometry of a filled image in the unit square: convex polygons in
// 0..1 coordinates (empty when nothing shows). Exposed for tests.
std::vector<std::vector<Vector2>> FilledPolygons(FillMethod method, int origin, float amount, bool clockwise);

}  // namespace zr
