#pragma once

#include "actors/collision_checker.h"
#include "actors/enemy.h"
#include "actors/player.h"
#include "actors/shot_list.h"
#include "app/input_state.h"
#include "camera/camera.h"
#include "terrain/terrain.h"

#include <d3d9.h>

class InputDevices;

// The game world: it owns every game object by value, loads them once and
// runs one frame of update and drawing per call. There is no time step:
// every move, turn and counter is per frame, so the pace follows the frame
// rate. The collision checker points at siblings, so a scene is never copied.
class GameScene {
public:
    // Seeds the standard generator with the current second: the terrain and
    // the enemy's patterns are fixed by the moment the scene is made.
    GameScene();
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Terrain, meshes and HP bars from ./data, the camera, three render
    // states and the collision wiring; false at the first step that fails.
    bool Load(IDirect3DDevice9* device);
    // Reads one keyboard and one mouse snapshot and runs the frame with them.
    bool Frame(IDirect3DDevice9* device, InputDevices& input);
    // The frame with the snapshots already read; null keys and mouse stand
    // for a failed read, which leaves out the player's turning, walking,
    // firing and contact with the enemy. False when it stopped early.
    bool Frame(IDirect3DDevice9* device, const KeyboardState* keys, const MouseState* mouse);
    // The enemy's pattern, aim, movement and drawing, and its projectiles.
    // False only when the enemy's drawing failed.
    bool EnemyStep(IDirect3DDevice9* device);

    ShotList playerShots;
    ShotList enemyShots;
    ShotList enemyBigShots;
    Player player;
    Enemy enemy;
    Camera camera;
    Terrain terrain;
    CollisionChecker collision;
    // Enemy steps counted in the current pattern.
    int patternFrame;
    // 1 to 5; 0 makes the next enemy step pick one.
    int pattern;
    // Radians from the enemy to the player, measured from +z toward +x.
    float enemyAimAngle;
};
