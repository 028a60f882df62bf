#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/render/RenderBackend.h"
#include "support/RenderFixture.h"

namespace zr::test {
namespace {

float DistanceToRay(const Ray& ray, const Vector3& p) {
  Vector3 d = p - ray.origin();
  return (d - ray.direction() * Vector3::Dot(d, ray.direction())).magnitude();
}

struct ProjectionCase {
  const char* name;
  bool orthographic;
  float renderScale;
  Rect viewport;
  float nearClip = 0.3f;  // content may set any value
};

class CameraProjection : public RenderTest, public ::testing::WithParamInterface<ProjectionCase> {};

// Points in front of a tilted, turned camera go to the screen and back, and
// the ray through their screen point passes through them.
TEST_P(CameraProjection, ScreenAndWorldRoundTrip) {
  const ProjectionCase& c = GetParam();
  Screen::SetNativeSize(540, 960);
  Screen::SetRenderScale(c.renderScale);
  Camera* cam = MakeCamera({1, 6, -7}, {35, -20, 0});
  cam->SetOrthographic(c.orthographic);
  cam->SetOrthographicSize(4);
  cam->SetRect(c.viewport);
  cam->SetNearClipPlane(c.nearClip);

  const Vector3 points[] = {{0, 0, 0}, {2, 1, 3}, {-3, 0.5f, -1}, {1, 2, 10}};
  for (const Vector3& p : points) {
    SCOPED_TRACE(::testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
    Vector3 s = cam->WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0.0f) << "in front of the camera";
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR((back - p).magnitude(), 0.0f, 1e-3f);
    Ray ray = cam->ScreenPointToRay(Vector3(s.x, s.y, 0));
    EXPECT_NEAR(DistanceToRay(ray, p), 0.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(p - ray.origin(), ray.direction()), 0.0f) << "the ray runs towards the point";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraProjection,
    ::testing::Values(ProjectionCase{"Perspective", false, 1.0f, Rect(0, 0, 1, 1)},
                      ProjectionCase{"PerspectiveHalfScale", false, 0.5f, Rect(0, 0, 1, 1)},
                      ProjectionCase{"Orthographic", true, 1.0f, Rect(0, 0, 1, 1)},
                      ProjectionCase{"OrthographicHalfScaleViewport", true, 0.5f,
                                     Rect(0.25f, 0.1f, 0.5f, 0.6f)},
                      ProjectionCase{"PerspectiveViewport", false, 0.75f, Rect(0.5f, 0.5f, 0.5f, 0.5f)},
                      ProjectionCase{"PerspectiveZeroNear", false, 1.0f, Rect(0, 0, 1, 1), 0.0f},
                      ProjectionCase{"PerspectiveNegativeNear", false, 1.0f, Rect(0, 0, 1, 1), -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Screen space is rendering pixels, origin lower left, y up: what is right of
// and above the view direction lands right and up of the centre.
TEST_F(RenderTest, ScreenAxesAndRenderScale) {
  Screen::SetNativeSize(400, 800);
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 400.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  Vector3 upRight = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(upRight.x, centre.x);
  EXPECT_GT(upRight.y, centre.y);
  // The vertical field of view spans the screen height exactly.
  float top = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 800.0f, 0.05f);

  Screen::SetRenderScale(0.5f);
  Vector3 scaled = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_NEAR(scaled.x, upRight.x * 0.5f, 1e-2f);
  EXPECT_NEAR(scaled.y, upRight.y * 0.5f, 1e-2f);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
}

// Window points (y down, window size, possibly not the drawable size) map to
// rendering pixels (y up, render scale), so touches and camera rays agree.
TEST_F(RenderTest, WindowPointsBecomeRenderingPixels) {
  struct Case {
    float scale;
    int windowW, windowH;
    Vector2 window, expected;
  } cases[] = {
      {1.0f, 540, 960, {0, 0}, {0.5f, 959.5f}},              // top-left pixel
      {1.0f, 540, 960, {539, 959}, {539.5f, 0.5f}},          // bottom-right pixel
      {0.5f, 540, 960, {269.5f, 479.5f}, {135.0f, 240.0f}},  // centre at half scale
      {1.0f, 270, 480, {0, 479}, {1.0f, 1.0f}},              // high-dpi: points are 2 pixels
  };
  Screen::SetNativeSize(540, 960);
  for (const Case& c : cases) {
    Screen::SetRenderScale(c.scale);
    Vector2 p = WindowToScreenPoint(c.window.x, c.window.y, c.windowW, c.windowH);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.window.x << "," << c.window.y;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.window.x << "," << c.window.y;
  }
}

TEST_F(RenderTest, MainIsTheFirstEnabledTaggedCamera) {
  Camera* plain = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->sceneObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_EQ(Camera::allCameras()[0], plain);
}

}  // namespace
}  // namespace zr::test
