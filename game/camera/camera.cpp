#include "camera/camera.h"

#include <cmath>

namespace {
enum Plane { kNear, kFar, kLeft, kRight, kTop, kBottom };
}  // namespace

bool Camera::Init()
{
    pitch = -1.0f;
    yaw = Matrix4::Identity();
    offset = Matrix4::Translation(0.0f, -4.0f, 0.0f);
    return true;
}

bool Camera::Rotate(int dx, int dy)
{
    pitch += 0.01f * static_cast<float>(dy);
    if (pitch > 2.0f)
        pitch = 2.0f;
    if (pitch < -2.0f)
        pitch = -2.0f;
    yaw = yaw * Matrix4::RotationY(-0.01f * static_cast<float>(dx));
    return true;
}

bool Camera::Follow(float x, float y, float z)
{
    // The orientation kept by Rotate is deliberately not applied: the view
    // depends on the followed point alone.
    view = Matrix4::LookAtLH(Vector3(x, y + 5.0f, z + 6.0f), Vector3(x, y + 3.0f, z), Vector3(0.0f, 1.0f, 0.0f));
    return true;
}

bool Camera::SetProjection(float fovY, float aspect, float nearDistance, float farDistance)
{
    if (!Matrix4::PerspectiveFovLH(projection, fovY, aspect, nearDistance, farDistance))
        return false;

    const float t = 1.0f / std::tan(fovY * 1.3f / 2.0f);
    const float s = std::sqrt(t * t + 1.0f);
    const float sAspect = std::sqrt(t * t + aspect * aspect);
    planes[kNear] = Vector3(0.0f, 0.0f, 1.0f);
    planes[kFar] = Vector3(0.0f, 0.0f, -1.0f);
    planes[kLeft] = Vector3(t / s, 0.0f, 1.0f / s);
    planes[kRight] = Vector3(-t / s, 0.0f, 1.0f / s);
    planes[kTop] = Vector3(0.0f, -t / sAspect, aspect / sAspect);
    planes[kBottom] = Vector3(0.0f, t / sAspect, aspect / sAspect);
    nearZ = nearDistance;
    farZ = farDistance;
    return true;
}

bool Camera::Apply(IDirect3DDevice9* device)
{
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    return true;
}

int Camera::TestSphere(const Vector3& center, float radius) const
{
    const float px = center.x * view._11 + center.y * view._21 + center.z * view._31 + view._41;
    const float py = center.x * view._12 + center.y * view._22 + center.z * view._32 + view._42;
    const float pz = center.x * view._13 + center.y * view._23 + center.z * view._33 + view._43;
    const float r = radius;

    // For each plane the cube corner farthest along its normal (outside
    // pass), then the one farthest against it (crossing pass). The near and
    // far planes are tested by shifting z by their distance.
    const Vector3 outside[6] = {
        Vector3(px, py, pz + r - nearZ), Vector3(px, py, pz - r - farZ), Vector3(px + r, py, pz + r),
        Vector3(px - r, py, pz + r),     Vector3(px, py - r, pz + r),    Vector3(px, py + r, pz + r),
    };
    for (int i = 0; i < 6; ++i) {
        if (outside[i].Dot(planes[i]) < 0.0f)
            return 0;
    }
    const Vector3 crossing[6] = {
        Vector3(px, py, pz - r - nearZ), Vector3(px, py, pz + r - farZ), Vector3(px - r, py, pz - r),
        Vector3(px + r, py, pz - r),     Vector3(px, py + r, pz - r),    Vector3(px, py - r, pz - r),
    };
    for (int i = 0; i < 6; ++i) {
        if (crossing[i].Dot(planes[i]) < 0.0f)
            return 1;
    }
    return 2;
}
