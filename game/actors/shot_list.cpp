#include "actors/shot_list.h"

#include "math/angle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

ShotList::ShotList() : first(nullptr), last(nullptr), cooldownCounter(0.0f) {}

ShotList::~ShotList()
{
    Shot* shot = first;
    while (shot) {
        Shot* next = shot->next;
        delete shot;
        shot = next;
    }
    last = nullptr;
    first = nullptr;
}

bool ShotList::Load(IDirect3DDevice9* device, const char* file)
{
    return model.Load(device, file);
}

void ShotList::Fire(const Vector3& position, const Vector3& size, float heading, float speed, int cooldown)
{
    cooldownCounter += 1.0f;
    if (static_cast<float>(cooldown) > cooldownCounter)
        return;

    Shot* shot = new (std::nothrow) Shot;
    if (!shot) {
        // Nothing sensible can go on without memory in the middle of play.
        std::fprintf(stderr, "3DValdrune: out of memory for a projectile\n");
        std::exit(1);
    }
    if (!first)
        first = shot;
    if (last)
        last->next = shot;
    shot->prev = last;
    shot->next = nullptr;
    last = shot;
    shot->position = position;
    shot->size = size;
    shot->heading = heading;
    shot->speed = speed;
    cooldownCounter = 0.0f;
}

void ShotList::UpdateAndDraw(IDirect3DDevice9* device, float zSign)
{
    Shot* shot = first;
    while (shot) {
        const float a = (shot->heading + 90.0f) * kDegreesToRadians;
        shot->position.x += std::cos(a) * shot->speed;
        shot->position.z += std::sin(a) * shot->speed * zSign;
        shot->world = Matrix4::Translation(shot->position.x, shot->position.y, shot->position.z);
        device->SetTransform(D3DTS_WORLD, &shot->world);
        model.Draw(device);
        // Drawn before the test: a shot leaving the field shows once outside
        // it and is then removed.
        const Vector3& p = shot->position;
        if (p.x <= 0.0f || p.z <= 0.0f || p.x >= 64.0f || p.z >= 64.0f)
            shot = Remove(shot);
        else
            shot = shot->next;
    }
}

Shot* ShotList::Remove(Shot* shot)
{
    Shot* next = shot->next;
    if (shot->prev)
        shot->prev->next = next;
    else
        first = next;
    if (next)
        next->prev = shot->prev;
    else
        last = shot->prev;
    delete shot;
    return next;
}
