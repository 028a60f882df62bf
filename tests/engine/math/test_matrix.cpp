/*
 * Checks 4x4 matrices by comparing them with independent ways of getting the same answer: applying
 * rotation, scale and translation by hand, multiplying by the inverse, or rebuilding from the
 * decomposed parts. The affine tests share one table of transforms, so a new row there is run
 * through composition, inversion and decomposition alike. The projection and camera tests instead
 * map chosen points whose clip or view coordinates are known. Together they fix the storage order,
 * the multiplication order and the direction of the view axis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "support/MathTestUtil.h"

namespace zr {
namespace {

using test::Near;
using test::SameRotation;

struct Trs {
  Vector3 pos, euler, scale;
};
// The rows go from identity to harder cases: non-uniform scale, a pitch of exactly 90 degrees, and
// a negative x scale that mirrors. The decomposition test treats the mirrored row differently, so
// keep that in mind when adding rows.
const Trs kTransforms[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},         {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
    {{-5, 0.5f, 7}, {0, 90, 0}, {2, 2, 2}},    {{3, -1, 0}, {45, -30, 170}, {0.5f, 2, 3}},
    {{0, 10, -4}, {90, 30, 0}, {1, 4, 0.25f}}, {{2, 2, 2}, {-20, 200, 15}, {-2, 3, 4}},
};

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol) {
  // Index i is row i % 4 of column i / 4. The first element out of tolerance ends the comparison
  // and is the one reported.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > tol) {
      return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, LayoutIsColumnMajor) {
  Matrix4x4 m;
  m(1, 2) = 5.0f;
  // Arguments are (row, column) while storage runs down the columns, so (1, 2) sits at 2 * 4 + 1 =
  // 9.
  EXPECT_EQ(m.m[2 * 4 + 1], 5.0f);
  EXPECT_EQ(m.GetColumn(2).y, 5.0f);
  EXPECT_EQ(m.GetRow(1).z, 5.0f);
  EXPECT_EQ(m.transpose()(2, 1), 5.0f);
  m.SetColumn(3, Vector4(7, 8, 9, 1));
  EXPECT_EQ(m.GetPosition(), Vector3(7, 8, 9));
  m.SetRow(0, Vector4(1, 2, 3, 4));
  // Row 0 crosses column 3, so this write replaces the 7 set above as the x translation.
  EXPECT_EQ(m(0, 3), 4.0f);
  // Translation x is row 0 of column 3, which is 3 * 4 + 0 = 12.
  EXPECT_EQ(Matrix4x4::Translate(Vector3(1, 2, 3)).m[12], 1.0f);
  EXPECT_EQ(Matrix4x4().m[0], 0.0f);  // zero by default, like the engine
}

TEST(Matrix4x4, TrsAgreesWithRotateScaleTranslate) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}, {-4, 1, -1}};
  for (const Trs& t : kTransforms) {
    Quaternion rot = Quaternion::Euler(t.euler);
    Matrix4x4 m = Matrix4x4::TRS(t.pos, rot, t.scale);
    for (const Vector3& p : points) {
      // Scale acts first, along the object's own axes, then rotation, then translation. With
      // non-uniform scale, swapping the first two would give another point.
      Vector3 expected = rot * Vector3::Scale(t.scale, p) + t.pos;
      EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
      // A direction has no position, so the translation must not show up here.
      EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(t.scale, p)));
      // A w of 1 is what brings the translation column into the product.
      Vector4 h = m * Vector4(p.x, p.y, p.z, 1.0f);
      EXPECT_TRUE(Near(Vector3(h), expected));
    }
    // Same as composing the three simple matrices in T * R * S order.
    Matrix4x4 composed = Matrix4x4::Translate(t.pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(t.scale);
    EXPECT_TRUE(MatrixNear(m, composed, 1e-5f));
  }
}

TEST(Matrix4x4, InverseUndoesTrs) {
  for (const Trs& t : kTransforms) {
    Matrix4x4 m = Matrix4x4::TRS(t.pos, Quaternion::Euler(t.euler), t.scale);
    Matrix4x4 inv = m.inverse();
    // Both product orders are checked, so the inverse has to work from either side.
    EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::identity, 1e-5f)) << testing::PrintToString(t.euler);
    EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::identity, 1e-5f));
    EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(Vector3(1, 2, 3))), Vector3(1, 2, 3)));
    // Rotation has determinant 1 and translation adds nothing, which leaves the product of the
    // scales. The mirrored row gives -2 * 3 * 4 = -24.
    EXPECT_NEAR(m.determinant(), t.scale.x * t.scale.y * t.scale.z, 1e-4f);
  }
  // A projection is not affine; its inverse must still hold.
  Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
  EXPECT_TRUE(MatrixNear(p.inverse() * p, Matrix4x4::identity, 1e-4f));
  // Singular: zero, not garbage.
  EXPECT_TRUE(MatrixNear(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero, 0.0f));
}

TEST(Matrix4x4, DecomposesBackIntoTrs) {
  for (const Trs& t : kTransforms) {
    Quaternion rot = Quaternion::Euler(t.euler);
    Matrix4x4 m = Matrix4x4::TRS(t.pos, rot, t.scale);
    EXPECT_EQ(m.GetPosition(), t.pos);
    // Compares the rebuilt matrix rather than the parts, since different rotation and scale pairs
    // can describe the same matrix.
    Matrix4x4 rebuilt = Matrix4x4::TRS(m.GetPosition(), m.rotation(), m.lossyScale());
    EXPECT_TRUE(MatrixNear(rebuilt, m, 1e-4f)) << testing::PrintToString(t.euler);
    // A mirror can be put on any axis if the rotation changes to match, so a negative x scale need
    // not come back as it went in. Only positive scales have parts that can be compared directly.
    if (t.scale.x > 0) {
      EXPECT_TRUE(SameRotation(m.rotation(), rot));
      EXPECT_TRUE(Near(m.lossyScale(), t.scale));
    }
  }
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToGlClipSpace) {
  const float fov = 60, aspect = 16.0f / 9.0f, n = 0.3f, f = 1000.0f;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  // Divides by w to get from clip space to normalized device coordinates, where the visible volume
  // spans -1 to 1 on each axis.
  auto ndc = [&p](const Vector3& v) {
    Vector4 c = p * Vector4(v.x, v.y, v.z, 1.0f);
    return Vector3(c.x / c.w, c.y / c.w, c.z / c.w);
  };
  // The camera looks down -z: the near plane centre goes to z = -1, the far one to +1.
  EXPECT_TRUE(Near(ndc(Vector3(0, 0, -n)), Vector3(0, 0, -1), 1e-5f));
  EXPECT_NEAR(ndc(Vector3(0, 0, -f)).z, 1.0f, 1e-4f);
  // Half the field of view is 30 degrees, so the near plane reaches 0.3 * tan(30) = 0.173 up and,
  // times 16/9, 0.308 to the side. That corner must map to (1, 1).
  float halfHeight = n * std::tan(fov * 0.5f * Mathf::Deg2Rad);
  EXPECT_TRUE(Near(ndc(Vector3(halfHeight * aspect, halfHeight, -n)), Vector3(1, 1, -1), 1e-4f));
  // MultiplyPoint does the division by w itself, so it has to agree with the lambda.
  EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -n)), Vector3(0, 0, -1), 1e-5f));
  // Behind the camera w turns negative.
  EXPECT_LT((p * Vector4(0, 0, 1, 1)).w, 0.0f);

  // Near and far are given as positive distances, yet the points they bound lie at z = -0.5 and z
  // = -50.
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.5f, 50);
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -3, -0.5f)), Vector3(-1, -1, -1)));
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 3, -50)), Vector3(1, 1, 1)));
}

TEST(Matrix4x4, CameraMatrices) {
  // A camera turned to look along +x sees a point 5 ahead of it 5 down its -z.
  Matrix4x4 view = Matrix4x4::WorldToCamera(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Near(view.MultiplyPoint(Vector3(6, 0, 0)), Vector3(0, 0, -5)));
  // This point is 2 straight above the camera, so it keeps its height and has no depth.
  EXPECT_TRUE(Near(view.MultiplyPoint(Vector3(1, 2, 0)), Vector3(0, 2, 0)));
  // Its right (world -z after the turn) stays +x in view space.
  EXPECT_TRUE(Near(view.MultiplyPoint(Vector3(1, 0, -1)), Vector3(1, 0, 0)));

  Vector3 from(1, 2, 3), to(4, -1, 7);
  // Unlike WorldToCamera, this matrix places an object: its origin goes to from and its +z axis
  // points at to.
  Matrix4x4 look = Matrix4x4::LookAt(from, to, Vector3::up);
  EXPECT_EQ(look.GetPosition(), from);
  EXPECT_TRUE(Near(look.MultiplyVector(Vector3::forward), (to - from).normalized()));
  // A right axis without a y part means the result has no roll against the up vector.
  EXPECT_NEAR(look.MultiplyVector(Vector3::right).y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace zr
