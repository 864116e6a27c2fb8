#pragma once

#include <d3d9.h>

class InputDevices;

// The game world. For now the smallest scene that lets the application run:
// it loads nothing and reads the input devices once per frame.
class GameScene {
public:
    GameScene();
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    bool Load(IDirect3DDevice9* device);
    bool Frame(IDirect3DDevice9* device, InputDevices& input);
};
