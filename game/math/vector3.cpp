#include "math/vector3.h"

float Vector3::Dot(const Vector3& other) const
{
    return D3DXVec3Dot(this, &other);
}

Vector3 Vector3::Cross(const Vector3& other) const
{
    D3DXVECTOR3 out;
    D3DXVec3Cross(&out, this, &other);
    return Vector3(out);
}

float Vector3::Length() const
{
    return D3DXVec3Length(this);
}

Vector3 Vector3::Normalize() const
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, this);
    return Vector3(out);
}
