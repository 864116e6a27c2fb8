#include "math/matrix4.h"

Matrix4::Matrix4()
{
    D3DXMatrixIdentity(this);
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
    Matrix4 out;
    D3DXMatrixMultiply(&out, this, &other);
    return out;
}

Matrix4 Matrix4::Identity()
{
    return Matrix4();
}

Matrix4 Matrix4::Translation(float x, float y, float z)
{
    Matrix4 out;
    D3DXMatrixTranslation(&out, x, y, z);
    return out;
}

Matrix4 Matrix4::Scaling(float x, float y, float z)
{
    Matrix4 out;
    D3DXMatrixScaling(&out, x, y, z);
    return out;
}

Matrix4 Matrix4::RotationX(float radians)
{
    Matrix4 out;
    D3DXMatrixRotationX(&out, radians);
    return out;
}

Matrix4 Matrix4::RotationY(float radians)
{
    Matrix4 out;
    D3DXMatrixRotationY(&out, radians);
    return out;
}

Matrix4 Matrix4::LookAtLH(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    Matrix4 out;
    D3DXMatrixLookAtLH(&out, &eye, &target, &up);
    return out;
}

bool Matrix4::PerspectiveFovLH(Matrix4& out, float fovY, float aspect, float nearZ, float farZ)
{
    Matrix4 built;
    if (!D3DXMatrixPerspectiveFovLH(&built, fovY, aspect, nearZ, farZ))
        return false;
    out = built;
    return true;
}
