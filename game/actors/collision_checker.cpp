#include "actors/collision_checker.h"

#include "actors/enemy.h"
#include "actors/player.h"
#include "actors/shot_list.h"
#include "math/vector3.h"

namespace {

struct GroundBox {
    float minX;
    float maxX;
    float minZ;
    float maxZ;
};

GroundBox BoxOf(const Vector3& position, const Vector3& size)
{
    return GroundBox{position.x - size.x / 2.0f, position.x + size.x / 2.0f, position.z - size.z / 2.0f,
                     position.z + size.z / 2.0f};
}

// Strict on every side: boxes sharing only an edge or a corner do not overlap.
bool Overlap(const GroundBox& a, const GroundBox& b)
{
    return a.minX < b.maxX && a.maxZ > b.minZ && a.maxX > b.minX && a.minZ < b.maxZ;
}

}  // namespace

bool CollisionChecker::BlockPlayer(const KeyboardState& keys)
{
    const GroundBox playerBox = BoxOf(player->GetPosition(), player->GetSize());
    const GroundBox enemyBox = BoxOf(enemy->GetPosition(), enemy->GetSize());
    if (!Overlap(playerBox, enemyBox))
        return true;

    // Only one coordinate moves, and the target is not limited to the field.
    // A target of exactly 0 is not applied, since SetPosition keeps a
    // coordinate whose argument is 0.
    if (keys.IsDown(DIK_A))
        player->SetPosition(enemyBox.minX - 1.0f, 0.0f, 0.0f);
    else if (keys.IsDown(DIK_D))
        player->SetPosition(enemyBox.maxX + 1.0f, 0.0f, 0.0f);
    else if (keys.IsDown(DIK_W))
        player->SetPosition(0.0f, 0.0f, enemyBox.maxZ + 1.0f);
    else if (keys.IsDown(DIK_S))
        player->SetPosition(0.0f, 0.0f, enemyBox.minZ - 1.0f);
    return false;
}

bool CollisionChecker::PlayerShotsHitEnemy()
{
    const GroundBox enemyBox = BoxOf(enemy->GetPosition(), enemy->GetSize());
    Shot* shot = playerShots->first;
    while (shot) {
        if (Overlap(BoxOf(shot->position, shot->size), enemyBox)) {
            enemy->Damage(1.0f);
            shot = playerShots->Remove(shot);
        } else {
            shot = shot->next;
        }
    }
    return true;
}

void CollisionChecker::ShotsHitPlayer(ShotList* shots, int damage)
{
    const GroundBox playerBox = BoxOf(player->GetPosition(), player->GetSize());
    Shot* shot = shots->first;
    while (shot) {
        if (Overlap(playerBox, BoxOf(shot->position, shot->size))) {
            player->Damage(damage);
            shot = shots->Remove(shot);
        } else {
            shot = shot->next;
        }
    }
}

bool CollisionChecker::EnemyShotsHitPlayer()
{
    ShotsHitPlayer(enemyShots, 10);
    return true;
}

bool CollisionChecker::BigShotsHitPlayer()
{
    ShotsHitPlayer(enemyBigShots, 20);
    return true;
}
