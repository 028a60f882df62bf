#pragma once
// The GL half of drawing: walks a FramePlan and issues OpenGL ES 3.0 calls
// into an offscreen framebuffer of the frame's size. Owned by the off-screen
// and window backends, used with their context current. Resources (programs,
// mesh buffers, textures) belong to one GlRenderer; meshes and textures
// uploaded by another one are uploaded again.
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace zr {

struct FramePlan;
class Mesh;

class GlRenderer {
 public:
  explicit GlRenderer(const RenderQuality& quality = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Sets up the buffers and the shadow map. False with the reason in *error.
  // Each program is compiled the first time something is drawn with it (a
  // program that fails to build logs why once and draws nothing).
  bool Init(std::string* error);
  // Brings the mesh's buffers of this renderer up to date without drawing
  // (what a draw does first), uploading only what changed since the last time.
  void UploadMesh(Mesh& mesh);
  // Draws the plan into the frame buffer (resized to plan.width x plan.height).
  void Render(const FramePlan& plan);
  // Copies the frame to the window's framebuffer, scaled to its size.
  void BlitToDefault(int width, int height);
  // The last frame, top row first.
  bool ReadFrame(FrameImage& out);
  // The GL version string, for logs.
  std::string version() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace zr
