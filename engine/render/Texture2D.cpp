/*
 * Stores the pixels and counts changes in _version. Pixel writes, resizing and a real change of
 * filter or wrap mode raise the count, while attaching GPU state does not.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace zr {

namespace {
// Textures come from content and code alike; a negative or absurd size is
// clamped rather than allowed to allocate gigabytes.
constexpr int kMaxSide = 8192;
// A side of -5 becomes 0, which leaves an empty buffer that GetPixel and SetPixel never index.
int ClampSide(int v) { return std::clamp(v, 0, kMaxSide); }
}  // namespace

Texture2D::Texture2D(int width, int height, std::string name)
    : _name(std::move(name)), _width(ClampSide(width)), _height(ClampSide(height)) {
  _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
}

Texture2D::~Texture2D() = default;

void Texture2D::SetFilterMode(FilterMode mode) {
  if (_filterMode == mode) return;
  _filterMode = mode;
  ++_version;
}

void Texture2D::SetWrapMode(TextureWrapMode mode) {
  if (_wrapMode == mode) return;
  _wrapMode = mode;
  ++_version;
}

// The count rises when the reference is handed out, not when bytes are written. Writes made after
// an upload need a fresh call to be noticed.
std::vector<uint8_t>& Texture2D::MutablePixels() {
  ++_version;
  return _pixels;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color32(0, 0, 0, 0);
  // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  return Color32(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  ++_version;
}

void Texture2D::Fill(Color32 c) {
  for (size_t i = 0; i + 3 < _pixels.size(); i += 4) {
    _pixels[i] = c.r;
    _pixels[i + 1] = c.g;
    _pixels[i + 2] = c.b;
    _pixels[i + 3] = c.a;
  }
  ++_version;
}

void Texture2D::Resize(int width, int height) {
  _width = ClampSide(width);
  _height = ClampSide(height);
  _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
  ++_version;
}

// Built on the first call and shared by all callers, so writing to it would change every user.
const std::shared_ptr<Texture2D>& Texture2D::white() {
  static const std::shared_ptr<Texture2D> tex = [] {
    auto t = std::make_shared<Texture2D>(1, 1, "white");
    t->Fill(Color32(255, 255, 255, 255));
    return t;
  }();
  return tex;
}

// The pointer carries its own deleter, so state can be released here without knowing its type.
void Texture2D::SetGpu(std::unique_ptr<GpuState, void (*)(GpuState*)> state) { _gpu = std::move(state); }

}  // namespace zr
