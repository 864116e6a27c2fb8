#include "actors/enemy.h"

#include "math/angle.h"

Enemy::Enemy()
    : position(10.0f, 10.0f, 10.0f),
      heading(180.0f),
      size(0.0f, 0.0f, 0.0f),
      headingRotation(Matrix4::Identity()),
      maxHp(140),
      hp(140.0f)
{
}

Enemy::~Enemy()
{
    if (hpBar.texture) {
        hpBar.texture->Release();
        hpBar.texture = nullptr;
    }
    if (hpBar.sprite) {
        hpBar.sprite->Release();
        hpBar.sprite = nullptr;
    }
}

bool Enemy::Load(IDirect3DDevice9* device, const char* file, Vector3 boxSize)
{
    if (!model.Load(device, file))
        return false;
    size = boxSize;
    return hpBar.Load(device);
}

bool Enemy::Draw(IDirect3DDevice9* device)
{
    model.Draw(device);
    hpBar.Draw(maxHp, static_cast<int>(hp), 330.0f, 10.0f);
    return true;
}

float Enemy::BoundedStep(float p, float s)
{
    if (p <= 1.0f && s < 0.0f)
        return 1.0f;
    if (p >= 63.0f && s > 0.0f)
        return 63.0f;
    return p + s;
}

void Enemy::Update(IDirect3DDevice9* device, float moveX, float height, float moveZ, float turnX, float turnY,
                   float turnZ, float scaleX, float scaleY, float scaleZ)
{
    // 60 degrees per radian of aim, not 180/pi: the enemy aims a little
    // wide, and never more than 60 degrees off +z.
    heading = turnY * 60.0f + 180.0f;
    if (heading < 120.0f)
        heading = 120.0f;
    if (heading > 240.0f)
        heading = 240.0f;
    headingRotation = Matrix4::RotationY(heading * kDegreesToRadians);

    if (moveX != 0.0f || height != 0.0f || moveZ != 0.0f) {
        position.x = BoundedStep(position.x, moveX);
        position.y = height;
        position.z = BoundedStep(position.z, moveZ);
    }

    const Matrix4 translation = Matrix4::Translation(position.x, position.y, position.z);
    Matrix4 scaling;
    if (scaleX != 0.0f || scaleY != 0.0f || scaleZ != 0.0f)
        scaling = Matrix4::Scaling(scaleX, scaleY, scaleZ);
    const Matrix4 world = scaling * headingRotation * translation;
    device->SetTransform(D3DTS_WORLD, &world);
}

bool Enemy::Damage(float amount)
{
    if (hp <= 0.0f)
        return false;
    hp -= amount;
    return true;
}
