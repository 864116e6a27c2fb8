#pragma once

#include "actors/mesh_model.h"
#include "actors/shot.h"
#include "math/vector3.h"

#include <d3d9.h>

// The live projectiles of one kind, oldest first, drawn with one mesh. The
// list owns its shots: Fire allocates them one at a time, Remove and the
// destructor free them.
class ShotList {
public:
    ShotList();
    ~ShotList();
    ShotList(const ShotList&) = delete;
    ShotList& operator=(const ShotList&) = delete;

    bool Load(IDirect3DDevice9* device, const char* file);
    // Counts the call and spawns a shot once `cooldown` calls have been
    // counted since the last spawn. The count belongs to the list, whoever
    // fires, and is kept while no calls come.
    void Fire(const Vector3& position, const Vector3& size, float heading, float speed, int cooldown);
    // Moves every shot `speed` along its heading (zSign scales the z part),
    // draws it, and removes it once it is no longer inside 0 < x, z < 64.
    void UpdateAndDraw(IDirect3DDevice9* device, float zSign);
    // Unlinks and frees `shot`, which must belong to this list; returns the
    // shot that followed it.
    Shot* Remove(Shot* shot);

    Shot* first;
    Shot* last;
    MeshModel model;
    float cooldownCounter;
};
