#pragma once

#include "app/input_state.h"

class Enemy;
class Player;
class ShotList;

// Every contact of the game, decided by overlap of boxes on the ground plane
// (x and z; heights play no part). Boxes that only touch do not overlap. The
// checker holds non-owning pointers to its siblings in the game scene, set
// while the scene loads; no pass may run before that.
class CollisionChecker {
public:
    CollisionChecker()
        : player(nullptr), enemy(nullptr), playerShots(nullptr), enemyShots(nullptr), enemyBigShots(nullptr)
    {
    }

    void SetPlayer(Player* value) { player = value; }
    void SetEnemy(Enemy* value) { enemy = value; }
    void SetPlayerShots(ShotList* value) { playerShots = value; }
    void SetEnemyShots(ShotList* value) { enemyShots = value; }
    void SetEnemyBigShots(ShotList* value) { enemyBigShots = value; }

    // False when the player's box overlaps the enemy's. The first of A, D, W,
    // S that is down then puts the player's centre 1.0 beyond the enemy box's
    // edge on that side; the caller takes the hit point.
    bool BlockPlayer(const KeyboardState& keys);
    // Each player projectile over the enemy deals 1.0 and is removed.
    bool PlayerShotsHitEnemy();
    // Each small enemy projectile over the player deals 10 and is removed.
    bool EnemyShotsHitPlayer();
    // Each big enemy projectile over the player deals 20 and is removed.
    bool BigShotsHitPlayer();

    Player* player;
    Enemy* enemy;
    ShotList* playerShots;
    ShotList* enemyShots;
    ShotList* enemyBigShots;

private:
    void ShotsHitPlayer(ShotList* shots, int damage);
};
