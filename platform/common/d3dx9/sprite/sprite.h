// ID3DXSprite over the public IDirect3DDevice9 interface: Draw queues
// textured quads in back-buffer pixels, Flush and End draw them with
// DrawPrimitiveUP, and Begin/End save and restore the device state the
// sprite changes. Sorting, billboards and the sprite's own world/view
// transforms are not provided: sprites draw in call order.
#pragma once

#include "com/com_object.h"
#include "d3dx9/sdk_methods.h"

#include <d3dx9.h>

#include <array>
#include <cstddef>
#include <vector>

namespace platform::d3dx9 {

class Sprite final : public platform::com::Object<ID3DXSprite> {
public:
    // Sprites queued before a Flush happens on its own; the queue is
    // allocated once, here, and never grows.
    static constexpr size_t kQueueCapacity = 256;

    explicit Sprite(IDirect3DDevice9* device);
    HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* ppDevice) override;
    HRESULT STDMETHODCALLTYPE Begin(DWORD Flags) override;
    HRESULT STDMETHODCALLTYPE Draw(LPDIRECT3DTEXTURE9 pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                                   const D3DXVECTOR3* pPosition, D3DCOLOR Color) override;
    HRESULT STDMETHODCALLTYPE Flush() override;
    HRESULT STDMETHODCALLTYPE End() override;
    HRESULT STDMETHODCALLTYPE OnLostDevice() override;
    HRESULT STDMETHODCALLTYPE OnResetDevice() override;
    VALDRUNE_SDK_SPRITE_METHODS

    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
        float u, v;
    };
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    // Render, texture stage (stages 0 and 1) and sampler (sampler 0) states
    // that Begin sets and End restores.
    static constexpr size_t kRenderStateCount = 25;
    static constexpr size_t kStageStateCount = 10;
    static constexpr size_t kSamplerStateCount = 8;

private:
    ~Sprite() override;
    // IUnknown only: no identifier of the sprite interface is published here.
    bool Implements(REFIID riid) override;

    // Values captured by Begin, one per entry of the tables in sprite.cpp.
    // `ok` is false where the Get call failed, and that entry is not restored.
    template <size_t N>
    struct Saved {
        std::array<DWORD, N> values{};
        std::array<bool, N> ok{};
    };

    void SaveState();
    void RestoreState();
    void ApplyState();
    void DropQueue();
    void DropSavedObjects();

    IDirect3DDevice9* device_;
    bool inBegin_ = false;
    DWORD flags_ = 0;

    std::vector<Vertex> vertices_;              // 6 per queued sprite
    std::vector<IDirect3DTexture9*> textures_;  // one reference per queued sprite
    size_t queued_ = 0;

    Saved<kRenderStateCount> renderStates_;
    Saved<kStageStateCount> stageStates_;
    Saved<kSamplerStateCount> samplerStates_;
    std::array<D3DMATRIX, 3> transforms_{};
    std::array<bool, 3> transformsOk_{};
    IDirect3DBaseTexture9* savedTexture_ = nullptr;
    bool savedTextureOk_ = false;
    DWORD savedFvf_ = 0;
    bool savedFvfOk_ = false;
    IDirect3DVertexBuffer9* savedStream_ = nullptr;
    UINT savedStreamOffset_ = 0;
    UINT savedStreamStride_ = 0;
    bool savedStreamOk_ = false;
};

}  // namespace platform::d3dx9
