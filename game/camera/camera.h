#pragma once

#include "math/matrix4.h"
#include "math/vector3.h"

#include <d3d9.h>

// The chase camera: a view at a fixed offset from a followed point, the
// perspective projection, and a conservative frustum test for culling.
class Camera {
public:
    // View, projection, planes and distances mean nothing until Follow and
    // SetProjection have run.
    Camera() : nearZ(0.0f), farZ(0.0f), pitch(0.0f) {}

    // Prepares the orientation state that Rotate maintains; always true.
    bool Init();
    // Keeps a pitch and a yaw from the mouse counts. The view never uses
    // them: the camera always looks along -z.
    bool Rotate(int dx, int dy);
    // Eye at (x, y + 5, z + 6), target (x, y + 3, z), up +y.
    bool Follow(float x, float y, float z);
    // The projection, and the six frustum planes of a field of view 1.3 times
    // as wide, so the tested volume encloses the visible one on every side.
    // False when the projection cannot be built; the planes then stay.
    bool SetProjection(float fovY, float aspect, float nearZ, float farZ);
    bool Apply(IDirect3DDevice9* device);
    // 0: the cube of half-edge `radius` around `center` is outside the
    // frustum; 1: across its boundary; 2: inside. No square root and no
    // division per test.
    int TestSphere(const Vector3& center, float radius) const;

    Matrix4 view;
    Matrix4 projection;
    // Unit normals in view space: near, far, left, right, top, bottom.
    Vector3 planes[6];
    float nearZ;
    float farZ;

private:
    // Orientation from the mouse, kept but never applied to the view.
    float pitch;
    Matrix4 yaw;
    Matrix4 offset;
};
