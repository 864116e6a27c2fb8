#pragma once

#include "math/matrix4.h"
#include "math/vector3.h"

// One projectile, linked into its ShotList in firing order.
struct Shot {
    Shot* prev;
    Shot* next;
    Vector3 position;
    // Full lengths of the collision box; not used for drawing.
    Vector3 size;
    // Rebuilt before every draw.
    Matrix4 world;
    // Degrees, fixed at firing.
    float heading;
    // Distance per frame.
    float speed;
};
