#include "scene/game_scene.h"

#include "app/input_devices.h"

GameScene::GameScene() {}

GameScene::~GameScene() {}

bool GameScene::Load(IDirect3DDevice9* device) { return device != nullptr; }

bool GameScene::Frame(IDirect3DDevice9* device, InputDevices& input)
{
    KeyboardState keys;
    MouseState mouse;
    input.ReadState(keys, mouse);
    return true;
}
