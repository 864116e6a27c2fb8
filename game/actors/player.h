#pragma once

#include "actors/hp_bar.h"
#include "actors/mesh_model.h"
#include "math/matrix4.h"
#include "math/vector3.h"

#include <d3d9.h>

// The character the user steers. There is no time step: every amount given
// to Update is applied once per call, so the pace follows the frame rate.
class Player {
public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool Load(IDirect3DDevice9* device, const char* file);
    // Draws with the world transform the last Update set; always true.
    bool Draw(IDirect3DDevice9* device);
    // Adds turnY degrees to the heading on every call, moves moveZ along the
    // heading (clamped to 1..63 on moving calls only), stands the model at
    // `height` and sets the world transform. moveX, turnX and turnZ are not
    // used; the scale factors apply as given when any of them is non-zero.
    void Update(IDirect3DDevice9* device, float moveX, float height, float moveZ, float turnX, float turnY, float turnZ,
                float scaleX, float scaleY, float scaleZ);
    Vector3 GetPosition() const { return position; }
    Vector3 GetSize() const { return size; }
    float GetHeading() const { return heading; }
    // Each non-zero argument replaces its coordinate; 0 (and -0) keeps it.
    void SetPosition(float x, float y, float z);
    // True while hp stays at 0 or above; hp has no lower limit.
    bool Damage(int amount);

    MeshModel model;
    HpBar hpBar;
    Vector3 position;
    // Degrees; never wrapped to any range.
    float heading;
    Vector3 size;
    Matrix4 headingRotation;
    int maxHp;
    int hp;
};
