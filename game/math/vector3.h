#pragma once

#include <d3dx9.h>

// Three 32-bit floats: a position, a direction, a size or a scale. World space
// is left-handed with y up; the ground plane is x-z.
class Vector3 : public D3DXVECTOR3 {
public:
    Vector3() : D3DXVECTOR3(0.0f, 0.0f, 0.0f) {}
    Vector3(float x, float y, float z) : D3DXVECTOR3(x, y, z) {}
    Vector3(const D3DXVECTOR3& v) : D3DXVECTOR3(v) {}

    Vector3 operator-(const Vector3& other) const { return Vector3(x - other.x, y - other.y, z - other.z); }
    float Dot(const Vector3& other) const;
    // a x b = (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x)
    Vector3 Cross(const Vector3& other) const;
    float Length() const;
    // Scaled to unit length by D3DXVec3Normalize; a zero vector stays zero.
    Vector3 Normalize() const;
};
