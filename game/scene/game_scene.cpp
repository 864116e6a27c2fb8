#include "scene/game_scene.h"

#include "app/input_devices.h"

#include "math/matrix4.h"
#include "math/vector3.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

const float kGroundOffset = 0.03f;
const float kPlayerHeightOffset = 0.9f;
const float kTurnPerCount = -0.1f;
const float kWalkStep = 0.03f;
const float kFieldOfView = 1.0471976f;
const float kEnemyHoverHeight = 5.0f;
const float kEnemyShotHeight = 2.0f;
const float kEnemyScale = 6.0f;

}  // namespace

GameScene::GameScene() : patternFrame(0), pattern(0), enemyAimAngle(0.0f)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

GameScene::~GameScene() {}

bool GameScene::Load(IDirect3DDevice9* device)
{
    if (!terrain.Create(device, Vector3(0.0f, -1.0f, 0.0f)))
        return false;
    if (!player.Load(device, "./data/Cowboy.x"))
        return false;
    if (!enemy.Load(device, "./data/tiger.x", Vector3(4.0f, 8.0f, 12.0f)))
        return false;
    if (!playerShots.Load(device, "./data/shot.x"))
        return false;
    if (!enemyShots.Load(device, "./data/EnemyShot.x"))
        return false;
    if (!enemyBigShots.Load(device, "./data/EnemyBigShot.x"))
        return false;
    if (!camera.Init())
        return false;

    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);

    collision.SetPlayer(&player);
    collision.SetEnemy(&enemy);
    collision.SetPlayerShots(&playerShots);
    collision.SetEnemyShots(&enemyShots);
    collision.SetEnemyBigShots(&enemyBigShots);
    return true;
}

bool GameScene::Frame(IDirect3DDevice9* device, InputDevices& input)
{
    KeyboardState keys;
    MouseState mouse;
    if (!input.ReadState(keys, mouse))
        return Frame(device, nullptr, nullptr);
    return Frame(device, &keys, &mouse);
}

bool GameScene::Frame(IDirect3DDevice9* device, const KeyboardState* keys, const MouseState* mouse)
{
    const Vector3 start = player.GetPosition();
    const float ground = terrain.HeightAt(start.x, start.z) + kGroundOffset;
    if (keys && mouse) {
        camera.Rotate(mouse->lX, mouse->lY);
        // The turn is applied by every Update call, so W or S turn the
        // player twice in a frame, and both together three times.
        const float turn = static_cast<float>(mouse->lX) * kTurnPerCount;
        const float height = ground + kPlayerHeightOffset;
        player.Update(device, 0.0f, height, 0.0f, 0.0f, turn, 0.0f, 0.0f, 0.0f, 0.0f);
        if (keys->IsDown(DIK_W))
            player.Update(device, 0.0f, height, kWalkStep, 0.0f, turn, 0.0f, 0.0f, 0.0f, 0.0f);
        if (keys->IsDown(DIK_S))
            player.Update(device, 0.0f, height, -kWalkStep, 0.0f, turn, 0.0f, 0.0f, 0.0f, 0.0f);
        if (keys->IsDown(DIK_SPACE)) {
            playerShots.Fire(Vector3(start.x, start.y + 1.0f, start.z), Vector3(0.2f, 0.1f, 0.4f), player.GetHeading(),
                             0.2f, 50);
        }
        // The push-out comes after the world transform was built: the player
        // is drawn where it stood and the next frame places it.
        if (!collision.BlockPlayer(*keys))
            player.Damage(1);
    } else {
        // Without input the player stays put, but its world transform is
        // rebuilt from where it stands, since the device's world transform
        // belongs to whatever was drawn last.
        player.Update(device, 0.0f, start.y, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }

    // The player is drawn before this frame's camera and lighting: with the
    // previous frame's view and projection, and lighting off as the terrain
    // left it.
    if (!player.Draw(device))
        return false;

    // The camera follows where the player stood at the start of the frame,
    // at ground level.
    camera.Follow(start.x, ground, start.z);
    D3DVIEWPORT9 viewport;
    if (FAILED(device->GetViewport(&viewport)))
        return false;
    const float aspect = static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height);
    camera.SetProjection(kFieldOfView, aspect, 0.1f, 100.0f);
    camera.Apply(device);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);

    playerShots.UpdateAndDraw(device, -1.0f);
    // Tested against where the enemy stood before this frame's enemy step.
    collision.PlayerShotsHitEnemy();
    if (!EnemyStep(device))
        return false;

    Matrix4 world = Matrix4::Identity();
    world = Matrix4::Translation(0.0f, 0.0f, 0.0f);
    device->SetTransform(D3DTS_WORLD, &world);
    // The terrain's shading is baked into its vertex colours.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    terrain.Draw(device, camera);
    return true;
}

bool GameScene::EnemyStep(IDirect3DDevice9* device)
{
    const int current = pattern != 0 ? pattern : std::rand() % 5 + 1;
    // Below 46 hit points the enemy walks faster.
    const float pace = enemy.GetHp() < 46.0f ? 0.1f : 0.01f;
    const Vector3 enemyPosition = enemy.GetPosition();
    const Vector3 playerPosition = player.GetPosition();
    const float dx = playerPosition.x - enemyPosition.x;
    const float dz = playerPosition.z - enemyPosition.z;
    enemyAimAngle = static_cast<float>(std::atan2(static_cast<double>(dx), static_cast<double>(dz)));
    // Taken under where the enemy stands before this step's walk.
    const float ground = terrain.HeightAt(enemyPosition.x, enemyPosition.z) + kGroundOffset;
    const float hover = ground + kEnemyHoverHeight;
    // Projectiles start where the enemy stood and take the heading the
    // previous step set.
    const Vector3 shotStart(enemyPosition.x, ground + kEnemyShotHeight, enemyPosition.z);

    switch (current) {
        case 1:
            enemy.Update(device, 0.03f + pace, hover, 0.0f, 0.0f, enemyAimAngle, 0.0f, kEnemyScale, kEnemyScale,
                         kEnemyScale);
            break;
        case 2:
            enemy.Update(device, -(0.03f + pace), hover, 0.0f, 0.0f, enemyAimAngle, 0.0f, kEnemyScale, kEnemyScale,
                         kEnemyScale);
            break;
        case 3:
            enemyBigShots.Fire(shotStart, Vector3(2.0f, 2.0f, 2.0f), enemy.GetHeading(), 0.1f, 150);
            break;
        case 4:
            enemyShots.Fire(shotStart, Vector3(1.0f, 1.0f, 1.0f), enemy.GetHeading(), 0.25f, 70);
            break;
        default:
            enemyShots.Fire(shotStart, Vector3(1.0f, 1.0f, 1.0f), enemy.GetHeading(), 0.05f, 200);
            break;
    }

    // A pattern acts in the step that picks it and in the next 301 steps
    // (1001 for pattern 5); the last of them resets the choice.
    pattern = current;
    const int limit = current == 5 ? 1000 : 300;
    if (patternFrame > limit) {
        pattern = 0;
        patternFrame = 0;
    } else {
        ++patternFrame;
    }

    enemy.Update(device, 0.0f, hover, 0.0f, 0.0f, enemyAimAngle, 0.0f, kEnemyScale, kEnemyScale, kEnemyScale);
    if (!enemy.Draw(device))
        return false;
    enemyShots.UpdateAndDraw(device, -1.0f);
    enemyBigShots.UpdateAndDraw(device, -1.0f);
    collision.EnemyShotsHitPlayer();
    collision.BigShotsHitPlayer();
    return true;
}
