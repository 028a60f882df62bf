#pragma once
// A 2D texture: RGBA8 pixels kept on the CPU, uploaded by the renderer when
// they change. Glyph atlases, generated sprites, icons and render targets are
// all textures. Shared by std::shared_ptr: renderers, images and materials
// keep what they draw alive.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace zr {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture2D {
 public:
  Texture2D(int width, int height, std::string name = {});
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  const std::string& name() const { return _name; }
  int width() const { return _width; }
  int height() const { return _height; }

  FilterMode filterMode() const { return _filterMode; }
  void SetFilterMode(FilterMode mode);
  TextureWrapMode wrapMode() const { return _wrapMode; }
  void SetWrapMode(TextureWrapMode mode);

  // Row-major from the bottom row up (texture coordinate v = 0 is row 0),
  // four bytes per pixel.
  const std::vector<uint8_t>& pixels() const { return _pixels; }
  std::vector<uint8_t>& MutablePixels();  // marks the texture changed
  Color32 GetPixel(int x, int y) const;    // out of range gives clear
  void SetPixel(int x, int y, Color32 c);  // out of range is ignored
  void Fill(Color32 c);
  // Resizes (contents cleared to transparent).
  void Resize(int width, int height);

  // Bumped on every change; the renderer re-uploads when it differs from what it has.
  uint64_t version() const { return _version; }

  // One white pixel, shared: what untextured images and meshes sample.
  static const std::shared_ptr<Texture2D>& white();

  // Backend-owned upload state (a GL texture name, ...). Opaque to everyone else.
  struct GpuState;
  GpuState* gpu() const { return _gpu.get(); }
  void SetGpu(std::unique_ptr<GpuState, void (*)(GpuState*)> state);

 private:
  std::string _name;
  int _width = 0;
  int _height = 0;
  FilterMode _filterMode = FilterMode::Bilinear;
  TextureWrapMode _wrapMode = TextureWrapMode::Clamp;
  std::vector<uint8_t> _pixels;
  uint64_t _version = 1;
  std::unique_ptr<GpuState, void (*)(GpuState*)> _gpu{nullptr, nullptr};
};

}  // namespace zr
