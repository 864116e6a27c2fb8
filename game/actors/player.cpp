#include "actors/player.h"

#include "math/angle.h"

#include <cmath>

Player::Player()
    : position(20.0f, 0.0f, 20.0f),
      heading(0.0f),
      size(1.0f, 1.65f, 1.5f),
      headingRotation(Matrix4::Identity()),
      maxHp(140),
      hp(140)
{
}

Player::~Player()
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

bool Player::Load(IDirect3DDevice9* device, const char* file)
{
    if (!model.Load(device, file))
        return false;
    return hpBar.Load(device);
}

bool Player::Draw(IDirect3DDevice9* device)
{
    model.Draw(device);
    hpBar.Draw(maxHp, hp, 0.0f, 550.0f);
    return true;
}

void Player::Update(IDirect3DDevice9* device, float moveX, float height, float moveZ, float turnX, float turnY,
                    float turnZ, float scaleX, float scaleY, float scaleZ)
{
    // The turn is per call: a frame that calls this twice turns twice.
    heading += turnY;
    headingRotation = Matrix4::RotationY(heading * kDegreesToRadians);

    if (moveZ != 0.0f) {
        // cos(h + 90) = -sin h and sin(h + 90) = cos h: a positive step goes
        // along the model's -z axis after the turn.
        const float a = (heading + 90.0f) * kDegreesToRadians;
        position.x += std::cos(a) * moveZ;
        position.z += std::sin(a) * -moveZ;
        if (position.x <= 1.0f)
            position.x = 1.0f;
        else if (position.x >= 63.0f)
            position.x = 63.0f;
        if (position.z <= 1.0f)
            position.z = 1.0f;
        else if (position.z >= 63.0f)
            position.z = 63.0f;
    }
    position.y = height;

    const Matrix4 translation = Matrix4::Translation(position.x, position.y, position.z);
    Matrix4 scaling;
    if (scaleX != 0.0f || scaleY != 0.0f || scaleZ != 0.0f)
        scaling = Matrix4::Scaling(scaleX, scaleY, scaleZ);
    const Matrix4 world = scaling * headingRotation * translation;
    device->SetTransform(D3DTS_WORLD, &world);
}

void Player::SetPosition(float x, float y, float z)
{
    if (x != 0.0f)
        position.x = x;
    if (y != 0.0f)
        position.y = y;
    if (z != 0.0f)
        position.z = z;
}

bool Player::Damage(int amount)
{
    hp -= amount;
    return hp >= 0;
}
