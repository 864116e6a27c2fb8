#pragma once

#include "actors/hp_bar.h"
#include "actors/mesh_model.h"
#include "math/matrix4.h"
#include "math/vector3.h"

#include <d3d9.h>

// The single opponent. It turns to an absolute heading within 120 to 240
// degrees and steps along the world axes; every amount is per call.
class Enemy {
public:
    Enemy();
    ~Enemy();
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    // The collision box `size` is stored once the mesh has loaded.
    bool Load(IDirect3DDevice9* device, const char* file, Vector3 size);
    // Draws with the world transform the last Update set; always true.
    bool Draw(IDirect3DDevice9* device);
    // heading = turnY * 60 + 180, limited to 120..240 (set, not added). When
    // moveX, height or moveZ is non-zero, x and z take a bounded step and y
    // becomes `height`. turnX and turnZ are not used.
    void Update(IDirect3DDevice9* device, float moveX, float height, float moveZ, float turnX, float turnY, float turnZ,
                float scaleX, float scaleY, float scaleZ);
    Vector3 GetPosition() const { return position; }
    Vector3 GetSize() const { return size; }
    float GetHeading() const { return heading; }
    float GetHp() const { return hp; }
    // Refused (false) once hp is 0 or less, so projectiles of 1.0 stop it at 0.
    bool Damage(float amount);

    // Keeps a coordinate on the field from 1 to 63, judged before the step:
    // inside, the full step is taken even past a bound; at or beyond a bound,
    // a step further out lands on the bound and a step back in is taken.
    static float BoundedStep(float p, float s);

    MeshModel model;
    HpBar hpBar;
    Vector3 position;
    float heading;
    Vector3 size;
    Matrix4 headingRotation;
    int maxHp;
    float hp;
};
