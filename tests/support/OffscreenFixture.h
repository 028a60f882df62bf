#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"
#include "support/RenderFixture.h"

namespace zr::test {

// The quality tests draw at when they look at what is drawn, not how finely:
// no multisampling and a small shadow map cost a fraction of the game's.
inline RenderQuality CheckingQuality() {
  RenderQuality q;
  q.msaaSamples = 0;
  q.shadowMapSize = 512;
  return q;
}

// The render fixture drawing real GL frames off screen, at the size the test
// asks for and at the checking quality. Skipped, with the reason, where EGL
// cannot start: a fixture that adds to SetUp returns early when IsSkipped().
class OffscreenTest : public RenderTest {
 protected:
  explicit OffscreenTest(int width = 160, int height = 240) : _width(width), _height(height) {}

  void SetUp() override {
    RenderTest::SetUp();
    std::string error;
    if (!StartBackend(CheckingQuality(), &error)) GTEST_SKIP() << "no off-screen GL here: " << error;
  }
  // Replaces the backend with one drawing at this quality.
  bool StartBackend(const RenderQuality& quality, std::string* error) {
    backend.reset();
    BackendOptions o;
    o.kind = BackendKind::Offscreen;
    o.width = _width;
    o.height = _height;
    o.quality = quality;
    backend = RenderBackend::Create(o, error);
    return backend != nullptr;
  }
  void TearDown() override {
    backend.reset();
    RenderTest::TearDown();
  }

  FrameImage Render() {
    backend->RenderFrame();
    FrameImage img;
    EXPECT_TRUE(backend->ReadFrame(img));
    return img;
  }

  static Color32 At(const FrameImage& img, int x, int yFromBottom) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - yFromBottom) * img.width + x) * 4];
    return Color32(p[0], p[1], p[2], p[3]);
  }

  std::unique_ptr<RenderBackend> backend;

 private:
  int _width, _height;
};

}  // namespace zr::test
