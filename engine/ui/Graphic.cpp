/*
 * Turns images into triangles. UiMesh collects vertices and indices in parts that each hold one
 * texture, and Image and RawImage append to it in their rectangle's local space. PopulateMesh
 * reads the rectangle, multiplies colour by tint, asks the mesh for a part and adds a quad. A
 * filled Image instead takes convex polygons from FilledPolygons, which works in the unit square,
 * and scales them to the rectangle and to the sprite's uv area before adding them as fans.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace zr {

// ---------------------------------------------------------------- UiMesh

UiMeshPart& UiMesh::Part(const std::shared_ptr<Texture2D>& texture, bool alphaOnly) {
  // Only the last part is compared, so triangles stay in the order they were added. The returned
  // reference points into the vector: a later call that adds a part may move it, so finish with
  // one part before asking for the next.
  if (!parts.empty() && parts.back().texture == texture && parts.back().alphaOnly == alphaOnly) return parts.back();
  parts.push_back({texture, alphaOnly, {}, {}});
  return parts.back();
}

void UiMesh::AddQuad(UiMeshPart& part, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color) {
  // Indices count from the part's existing vertices: a second quad in the same part has base 4 and
  // adds 4, 5, 6, 6, 7, 4.
  const auto base = static_cast<uint32_t>(part.vertices.size());
  part.vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
  part.vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  part.vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
  part.vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) part.indices.push_back(base + i);
}

void UiMesh::AddFan(UiMeshPart& part, const std::vector<Vector2>& positions, const std::vector<Vector2>& uvs,
                    Color32 color) {
  if (positions.size() < 3 || uvs.size() != positions.size()) return;
  const auto base = static_cast<uint32_t>(part.vertices.size());
  for (size_t i = 0; i < positions.size(); ++i) part.vertices.push_back({positions[i], uvs[i], color});
  // Each triangle shares the first point, so the outline must be convex; five points give (0,1,2),
  // (0,2,3) and (0,3,4).
  for (uint32_t i = 1; i + 1 < positions.size(); ++i) {
    part.indices.push_back(base);
    part.indices.push_back(base + i);
    part.indices.push_back(base + i + 1);
  }
}

bool UiMesh::empty() const {
  // Looks at triangles, not parts, because a filled image with amount 0 asks for its part and then
  // adds nothing to it.
  for (auto& p : parts)
    if (!p.indices.empty()) return false;
  return true;
}

size_t UiMesh::vertexCount() const {
  size_t n = 0;
  for (auto& p : parts) n += p.vertices.size();
  return n;
}

// ---------------------------------------------------------------- Graphic

void Graphic::Fields(FieldVisitor& f) {
  f("color", _color);
  f("raycastTarget", _raycastTarget);
  f("material", _materialPath);
}

void Graphic::Awake() {
  EnsureRectTransform(sceneObject());
  if (!_materialPath.empty() && !_material) _material = UiAssets::LoadMaterial(_materialPath.path);
}

RectTransform& Graphic::rectTransform() { return EnsureRectTransform(sceneObject()); }

Canvas* Graphic::canvas() {
  for (Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->sceneObject().components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled()) return canvas;
  return nullptr;
}

bool Graphic::HitsLocalPoint(Vector2 local) { return rectTransform().rect().Contains(local); }

// ---------------------------------------------------------------- filled geometry

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Keeps the part of `poly` where side(p) >= 0.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& poly, Vector2 origin, Vector2 dir, float sign) {
  std::vector<Vector2> out;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = poly[i];
    const Vector2 b = poly[(i + 1) % n];
    const float da = sign * Cross(dir, a - origin);
    const float db = sign * Cross(dir, b - origin);
    if (da >= 0.f) out.push_back(a);
    if ((da >= 0.f) != (db >= 0.f)) {
      // The ends lie on different sides here, so da - db cannot be zero; da = 0.25 and db = -0.75
      // give t = 0.25, a quarter of the way from a to b.
      const float t = da / (da - db);
      out.push_back(Vector2::LerpUnclamped(a, b, t));
    }
  }
  return out;
}

Vector2 Dir(float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

}  // namespace

std::vector<std::vector<Vector2>> FilledPolygons(FillMethod method, int origin, float amount, bool clockwise) {
  std::vector<std::vector<Vector2>> out;
  if (!std::isfinite(amount) || amount <= 0.f) return out;
  amount = std::min(amount, 1.f);
  const std::vector<Vector2> square{{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
  switch (method) {
    case FillMethod::Horizontal: {
      const float x0 = (origin % 2 == 1) ? 1.f - amount : 0.f;
      out.push_back({{x0, 0.f}, {x0, 1.f}, {x0 + amount, 1.f}, {x0 + amount, 0.f}});
      return out;
    }
    case FillMethod::Vertical: {
      const float y0 = (origin % 2 == 1) ? 1.f - amount : 0.f;
      out.push_back({{0.f, y0}, {0.f, y0 + amount}, {1.f, y0 + amount}, {1.f, y0}});
      return out;
    }
    default: break;
  }
  if (amount >= 1.f) {
    out.push_back(square);
    return out;
  }
  // Wraps the origin into 0..3, negative ones too: -1 becomes 3 and 5 becomes 1.
  const int o = ((origin % 4) + 4) % 4;
  Vector2 center;
  float cwStart = 0.f;  // the angle a clockwise fill starts from
  float full = 360.f;
  if (method == FillMethod::Radial90) {
    static const Vector2 corners[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
    center = corners[o];
    cwStart = 90.f - 90.f * o;
    full = 90.f;
  } else if (method == FillMethod::Radial180) {
    static const Vector2 edges[4] = {{0.5f, 0.f}, {0.f, 0.5f}, {0.5f, 1.f}, {1.f, 0.5f}};
    center = edges[o];
    cwStart = 180.f - 90.f * o;
    full = 180.f;
  } else {
    center = {0.5f, 0.5f};
    cwStart = -90.f + 90.f * o;
  }
  // The wedge runs in rising angles from start whichever the direction. A clockwise Radial90 from
  // origin 0 at 0.5 has cwStart 90 and sweep 45, so it covers 45 to 90 degrees, the triangle
  // (0,0), (0,1), (1,1); counter-clockwise it covers 0 to 45.
  const float sweep = full * amount;
  // Counter-clockwise fills of the corner and edge kinds start from the other side.
  const float start = clockwise ? cwStart - sweep : (full < 360.f ? cwStart - full : cwStart);
  // Wedges of at most 90 degrees are convex: clip the square by their two sides.
  for (float a = 0.f; a < sweep - 1e-4f; a += 90.f) {
    // The two clips keep what lies counter-clockwise of lo and clockwise of hi; a sweep of 270
    // gives three polygons. The 1e-4 in the loop's bound keeps rounding from adding a sliver.
    const float lo = start + a;
    const float hi = start + std::min(a + 90.f, sweep);
    std::vector<Vector2> poly = ClipHalfPlane(square, center, Dir(lo), 1.f);
    poly = ClipHalfPlane(poly, center, Dir(hi), -1.f);
    if (poly.size() >= 3) out.push_back(std::move(poly));
  }
  return out;
}

// ---------------------------------------------------------------- Image

void Image::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", _spritePath);
  f("imageType", _type);
  f("fillMethod", _fillMethod);
  f("fillOrigin", _fillOrigin);
  f("fillAmount", _fillAmount, &Image::SetFillAmount, this);
  f("fillClockwise", _fillClockwise);
  f("preserveAspect", _preserveAspect);
}

void Image::Awake() {
  Graphic::Awake();
  // A valid sprite set by code before this point is kept, whatever the path says.
  if (!_spritePath.empty() && !_sprite.valid()) SetSpritePath(_spritePath.path);
}

void Image::SetSpritePath(const std::string& path) {
  _spritePath.path = path;
  _sprite = path.empty() ? Sprite{} : UiAssets::FindSprite(path).value_or(Sprite{});
}

void Image::SetFillAmount(float amount) {
  // NaN would pass through std::clamp unchanged, so non-finite values are dropped and the old
  // amount stays.
  if (std::isfinite(amount)) _fillAmount = std::clamp(amount, 0.f, 1.f);
}

void Image::SetNativeSize() {
  if (!_sprite.valid()) return;
  RectTransform& rt = rectTransform();
  // With both anchors together the stretched span is zero, so sizeDelta alone is the size.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(_sprite.size());
}

void Image::PopulateMesh(UiMesh& mesh, float) {
  Rect r = rectTransform().rect();
  if (r.width <= 0.f || r.height <= 0.f) return;
  const Rect uv = _sprite.valid() ? _sprite.uvRect() : Rect(0.f, 0.f, 1.f, 1.f);
  if (_preserveAspect && _sprite.valid()) {
    const Vector2 s = _sprite.size();
    if (s.x > 0.f && s.y > 0.f) {
      const float spriteAspect = s.x / s.y;
      // The sprite is fitted inside and centred: a 200 x 100 rectangle with a square sprite
      // becomes 100 x 100, moved right by 50.
      if (r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
      } else {
        const float h = r.width / spriteAspect;
        r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
      }
    }
  }
  const Color32 c = _color * _tint;
  UiMeshPart& part = mesh.Part(_sprite.texture);
  if (_type != ImageType::Filled) {
    mesh.AddQuad(part, r.min(), r.max(), uv.min(), uv.max(), c);
    return;
  }
  for (auto& poly : FilledPolygons(_fillMethod, _fillOrigin, _fillAmount, _fillClockwise)) {
    std::vector<Vector2> pos, uvs;
    for (Vector2 p : poly) {
      // The same unit-square point gives position and uv, so a partial fill cuts the picture off
      // rather than squeezing it.
      pos.push_back(r.min() + Vector2::Scale(p, r.size()));
      uvs.push_back(uv.min() + Vector2::Scale(p, uv.size()));
    }
    mesh.AddFan(part, pos, uvs, c);
  }
}

// ---------------------------------------------------------------- RawImage

void RawImage::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  // The visitor gets a copy, with z and w as width and height, so it must be written back
  // afterwards.
  Vector4 uv{_uvRect.x, _uvRect.y, _uvRect.width, _uvRect.height};
  f("uvRect", uv);
  _uvRect = Rect(uv.x, uv.y, uv.z, uv.w);
}

void RawImage::SetNativeSize() {
  if (!_texture) return;
  RectTransform& rt = rectTransform();
  rt.SetAnchorMax(rt.anchorMin());
  // Counts the shown texels only: a 512 wide texture with a uv width of 0.5 gives 256.
  rt.SetSizeDelta({_texture->width() * _uvRect.width, _texture->height() * _uvRect.height});
}

void RawImage::PopulateMesh(UiMesh& mesh, float) {
  const Rect r = rectTransform().rect();
  if (r.width <= 0.f || r.height <= 0.f) return;
  mesh.AddQuad(mesh.Part(_texture), r.min(), r.max(), _uvRect.min(), _uvRect.max(), _color * _tint);
}

}  // namespace zr
