/*
 * Checks vector and matrix operations and the degree-to-radian factor against values worked out by
 * hand, each on small literals with no shared state. The matrix cases pin the row-vector
 * convention: translation sits in the fourth row, and the left factor of a product acts first.
 */
#include "math/angle.h"
#include "math/matrix4.h"
#include "math/vector3.h"

#include <gtest/gtest.h>

namespace {

TEST(Vector3Test, DifferenceDotCrossLengthNormalize)
{
    const Vector3 a(1.0f, 2.0f, 3.0f);
    const Vector3 b(4.0f, -5.0f, 6.0f);
    EXPECT_EQ(a - b, Vector3(-3.0f, 7.0f, -3.0f));
    EXPECT_FLOAT_EQ(a.Dot(b), 12.0f);
    // (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x)
    EXPECT_EQ(a.Cross(b), Vector3(27.0f, 6.0f, -13.0f));
    EXPECT_FLOAT_EQ(Vector3(3.0f, 0.0f, 4.0f).Length(), 5.0f);
    const Vector3 unit = Vector3(0.0f, 0.0f, -7.5f).Normalize();
    EXPECT_EQ(unit, Vector3(0.0f, 0.0f, -1.0f));
}

TEST(Matrix4Test, ProductAppliesLeftOperandFirst)
{
    // Scale, then move: the translation must not be scaled.
    const Matrix4 m = Matrix4::Scaling(2.0f, 2.0f, 2.0f) * Matrix4::Translation(1.0f, 2.0f, 3.0f);
    // The point (1, 1, 1) goes to (2, 2, 2) and then to (3, 4, 5). With the factors swapped, _41
    // would be 2 instead of 1.
    EXPECT_FLOAT_EQ(m._11, 2.0f);
    EXPECT_FLOAT_EQ(m._41, 1.0f);
    EXPECT_FLOAT_EQ(m._42, 2.0f);
    EXPECT_FLOAT_EQ(m._43, 3.0f);
    // This also requires a default-constructed Matrix4 to be the identity.
    EXPECT_EQ(Matrix4() * m, m);
}

TEST(Matrix4Test, RotationAboutYHasTheDirect3DLayout)
{
    const float a = 90.0f * kDegreesToRadians;
    const Matrix4 r = Matrix4::RotationY(a);
    // Rows (cos, 0, -sin, 0), (0, 1, 0, 0), (sin, 0, cos, 0).
    EXPECT_NEAR(r._11, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(r._13, -1.0f);
    EXPECT_FLOAT_EQ(r._31, 1.0f);
    EXPECT_FLOAT_EQ(r._22, 1.0f);
    const Matrix4 x = Matrix4::RotationX(a);
    EXPECT_FLOAT_EQ(x._23, 1.0f);
    EXPECT_FLOAT_EQ(x._32, -1.0f);
}

TEST(AngleTest, FactorIsTheFloatNearestPiOver180)
{
    EXPECT_EQ(kDegreesToRadians, static_cast<float>(3.14159265358979323846 / 180.0));
}

}  // namespace
