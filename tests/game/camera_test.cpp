#include "camera/camera.h"

#include "recording_device/recording_device.h"

#include <gtest/gtest.h>

namespace {

// Sixty degrees in radians, so the vertical scale is 1 / tan(30 degrees) = 1.7321.
const float kFov = 1.0471976f;

Camera ExampleCamera(float nearZ = 0.1f, float farZ = 100.0f)
{
    Camera camera;
    camera.Init();
    // An ASSERT macro cannot be used here, because it returns without a value from a function that
    // must return a camera.
    EXPECT_TRUE(camera.SetProjection(kFov, 800.0f / 600.0f, nearZ, farZ));
    // View space equals world space, so test points are given in view space.
    camera.view = Matrix4::Identity();
    return camera;
}

void ExpectVector(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST(CameraTest, ProjectionAndWidenedPlanesOfTheExample)
{
    const Camera camera = ExampleCamera();
    const Matrix4& p = camera.projection;
    // 1.7321 divided by the aspect 800 / 600 gives 1.2990. The depth terms are 100 / 99.9 = 1.0010
    // and -0.1 times that.
    EXPECT_NEAR(p._11, 1.2990f, 1e-4f);
    EXPECT_NEAR(p._22, 1.7321f, 1e-4f);
    EXPECT_NEAR(p._33, 1.0010f, 1e-4f);
    EXPECT_FLOAT_EQ(p._34, 1.0f);
    EXPECT_NEAR(p._43, -0.1001f, 1e-4f);
    EXPECT_FLOAT_EQ(p._44, 0.0f);

    ExpectVector(camera.planes[0], 0, 0, 1);
    ExpectVector(camera.planes[1], 0, 0, -1);
    // The side planes lie outside the image: this one passes x down to -0.6293 / 0.7771 = -0.81
    // per unit of depth, while the image ends at -1 / 1.2990 = -0.77.
    ExpectVector(camera.planes[2], 0.7771f, 0, 0.6293f);
    ExpectVector(camera.planes[3], -0.7771f, 0, 0.6293f);
    ExpectVector(camera.planes[4], 0, -0.6795f, 0.7337f);
    ExpectVector(camera.planes[5], 0, 0.6795f, 0.7337f);
    EXPECT_FLOAT_EQ(camera.nearZ, 0.1f);
    EXPECT_FLOAT_EQ(camera.farZ, 100.0f);
}

TEST(CameraTest, FollowLooksDownAlongMinusZWhateverTheMouseDid)
{
    Camera turned;
    turned.Init();
    turned.Rotate(500, -300);
    EXPECT_TRUE(turned.Follow(10.0f, 1.0f, 20.0f));
    // The eye sits 5 above and 6 behind the followed point in z, and the target 3 above it. The
    // earlier Rotate must leave no trace.
    const Matrix4 expected =
        Matrix4::LookAtLH(Vector3(10.0f, 6.0f, 26.0f), Vector3(10.0f, 4.0f, 20.0f), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(turned.view, expected);
}

TEST(CameraTest, ApplySetsViewThenProjection)
{
    testsupport::RecordingDevice device;
    Camera camera = ExampleCamera();
    camera.Follow(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(camera.Apply(&device));
    const auto calls = device.CallsNamed("SetTransform");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0], D3DTS_VIEW);
    EXPECT_EQ(Matrix4(calls[0].matrix), camera.view);
    EXPECT_EQ(calls[1].args[0], D3DTS_PROJECTION);
    EXPECT_EQ(Matrix4(calls[1].matrix), camera.projection);
}

struct SphereCase {
    const char* what;
    Vector3 center;
    float radius;
    int expected;
};

TEST(CameraTest, TestSphereClassifiesCubes)
{
    // Near 1 and far 100 keep the boundary cases exact in binary.
    const Camera camera = ExampleCamera(1.0f, 100.0f);
    // At depth 50 the side planes stand at x = 40.5 and the image edge at 38.5, so 40 is inside
    // and 41 is not. At depth 19 the top plane is at 20.5: a cube corner at height 21 crosses it
    // and one at 19 does not.
    const SphereCase cases[] = {
        {"wholly nearer than the near plane", Vector3(0, 0, 0.25f), 0.5f, 0},
        {"touching the near plane from in front", Vector3(0, 0, 0.5f), 0.5f, 1},
        {"reaching past the far plane", Vector3(0, 0, 100.0f), 1.0f, 1},
        {"far face exactly on the far plane", Vector3(0, 0, 101.0f), 1.0f, 1},
        {"wholly beyond the far plane", Vector3(0, 0, 101.5f), 1.0f, 0},
        {"small cube on the axis", Vector3(0, 0, 50.0f), 1.0f, 2},
        {"point beyond the image but inside the widened planes", Vector3(40.0f, 0, 50.0f), 0.0f, 2},
        {"point beyond the widened left and right planes", Vector3(41.0f, 0, 50.0f), 0.0f, 0},
        {"behind the eye", Vector3(0, 0, -10.0f), 1.0f, 0},
        {"upper near corner above the top plane", Vector3(0, 20.0f, 20.0f), 1.0f, 1},
        {"just below the top plane", Vector3(0, 18.0f, 20.0f), 1.0f, 2},
        {"across the left plane", Vector3(-30.0f, 0, 30.0f), 10.0f, 1},
    };
    for (const SphereCase& c : cases) EXPECT_EQ(camera.TestSphere(c.center, c.radius), c.expected) << c.what;
}

TEST(CameraTest, TestSphereTransformsTheCentreByTheView)
{
    Camera camera = ExampleCamera(1.0f, 100.0f);
    // The view adds 50 to z, so the world origin lands at depth 50 and z = -60 lands at -10,
    // behind the eye.
    camera.view = Matrix4::Translation(0.0f, 0.0f, 50.0f);
    EXPECT_EQ(camera.TestSphere(Vector3(0, 0, 0), 1.0f), 2);
    EXPECT_EQ(camera.TestSphere(Vector3(0, 0, -60.0f), 1.0f), 0);
}

}  // namespace
