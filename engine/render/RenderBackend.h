#pragma once
// Where frames go. Three backends behind one interface:
//   Window     an SDL2 window with an OpenGL ES 3.0 context; its events feed
//              Input (mouse as a finger, touches) and Screen (resizes).
//   Offscreen  EGL surfaceless rendering into a framebuffer (no display
//              needed); frames can be read back and saved as PNG.
//   Null       no rendering at all (headless runs and most tests).
// The app creates one and calls PollEvents / RenderFrame once per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace zr {

enum class BackendKind { Null, Offscreen, Window };

// How finely the GL backends draw. The defaults are what players see; tests
// and tools that render only to check what is drawn may lower them (the app
// reads them from the settings render_msaa_samples and render_shadow_map_size).
struct RenderQuality {
  int msaaSamples = 4;       // per pixel, 0 for none; capped by what the GL offers
  int shadowMapSize = 2048;  // pixels on a side of the directional light's depth map

  static constexpr int kMaxSamples = 16;
  static constexpr int kMinShadowMapSize = 64, kMaxShadowMapSize = 8192;
  // The same settings brought into range, with what was changed in *note.
  RenderQuality Clamped(std::string* note = nullptr) const;
};

struct BackendOptions {
  BackendKind kind = BackendKind::Null;
  RenderQuality quality;
  int width = 540;   // native size in pixels
  int height = 960;
  std::string title = "ziprail";
  bool vsync = true;  // window only
};

// An RGBA8 image read back from the frame, rows from the top down (as PNG stores them).
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

class RenderBackend {
 public:
  // Null with a message in *error when the backend cannot start (no display,
  // no GL); the caller decides whether to fall back.
  static std::unique_ptr<RenderBackend> Create(const BackendOptions& options, std::string* error);

  virtual ~RenderBackend() = default;
  virtual BackendKind kind() const = 0;

  // Handles pending window events (input, resize). False once the user asked to quit.
  virtual bool PollEvents() = 0;
  // Draws every active camera in render order, then the interface, and presents.
  virtual void RenderFrame() = 0;
  // The last rendered frame. False (and an empty image) when the backend has none.
  virtual bool ReadFrame(FrameImage& out) = 0;
};

// A window position (points from the top left, as SDL reports the mouse) as
// rendering pixels of the Screen (origin lower left, y up, render scale
// applied); the centre of the window point's pixel is taken.
Vector2 WindowToScreenPoint(float x, float y, int windowWidth, int windowHeight);

// Writes an image as PNG. False with a message in *error on failure.
bool WritePng(const std::string& path, const FrameImage& image, std::string* error);

}  // namespace zr
