#pragma once

#include "math/vector3.h"

#include <d3dx9.h>

// Sixteen 32-bit floats, row-major, in Direct3D's row-vector convention: a
// point is the row (x, y, z, 1) multiplied on the left, translation sits in
// the fourth row, and in A * B the transform A applies first.
class Matrix4 : public D3DXMATRIX {
public:
    // The identity.
    Matrix4();
    Matrix4(const D3DXMATRIX& m) : D3DXMATRIX(m) {}

    Matrix4 operator*(const Matrix4& other) const;

    static Matrix4 Identity();
    static Matrix4 Translation(float x, float y, float z);
    static Matrix4 Scaling(float x, float y, float z);
    static Matrix4 RotationX(float radians);
    static Matrix4 RotationY(float radians);
    static Matrix4 LookAtLH(const Vector3& eye, const Vector3& target, const Vector3& up);
    // False when D3DX refuses the arguments; `out` is then left unchanged.
    static bool PerspectiveFovLH(Matrix4& out, float fovY, float aspect, float nearZ, float farZ);
};
