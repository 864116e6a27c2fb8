// A game scene loaded from the fixture assets, with its meshes and sprites
// swapped for recording fakes, so the device log shows the game's own calls
// whatever the D3DX implementation underneath does.
#pragma once

#include "fakes.h"
#include "recording_device/recording_device.h"
#include "scene/game_scene.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace gametest {

class LoadedSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cwd.ok());
        std::srand(2024);
        ASSERT_TRUE(scene.Load(&device));
        MeshModel* models[] = {&scene.player.model, &scene.enemy.model, &scene.playerShots.model,
                               &scene.enemyShots.model, &scene.enemyBigShots.model};
        for (int i = 0; i < 5; ++i) {
            if (models[i]->mesh)
                models[i]->mesh->Release();
            models[i]->mesh = &meshes[i];
        }
        Swap(scene.player.hpBar.sprite, playerSprite);
        Swap(scene.enemy.hpBar.sprite, enemySprite);
        // Keep the enemy out of the player's way unless a test says otherwise.
        scene.enemy.position = Vector3(50.0f, 10.0f, 50.0f);
        std::memset(&keys, 0, sizeof keys);
        std::memset(&mouse, 0, sizeof mouse);
        device.ClearCalls();
    }

    bool Frame() { return scene.Frame(&device, &keys, &mouse); }

    static void Swap(ID3DXSprite*& slot, FakeSprite& fake)
    {
        if (slot)
            slot->Release();
        slot = &fake;
    }

    // Declared first: the fakes outlive the scene that points at them.
    FakeMesh meshes[5];
    FakeSprite playerSprite;
    FakeSprite enemySprite;
    WorkingDirectory cwd{FixtureDirectory()};
    testsupport::RecordingDevice device;
    GameScene scene;
    KeyboardState keys;
    MouseState mouse;
};

}  // namespace gametest
