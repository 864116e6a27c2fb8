// The renderer of D3DDEVTYPE_NULLREF devices: accepts everything, draws nothing.
#pragma once

#include "d3d9/renderer.h"

namespace platform::d3d9 {

class NullRenderer final : public Renderer {
public:
    HRESULT CreateBackBuffer(UINT, UINT, D3DFORMAT, bool) override { return D3D_OK; }
    void SetPresentationInterval(UINT) override {}
    void Clear(DeviceState&, const D3DRECT*, DWORD, DWORD, D3DCOLOR, float) override {}
    void Draw(DeviceState& state, const DrawRequest&) override { state.dirty = 0; }
    HRESULT Present(const RECT*, const RECT*) override { return D3D_OK; }
    bool ClientSize(UINT&, UINT&) const override { return false; }
    UINT MaxTextureSize() const override { return 8192; }
    void CreateTexture(Texture&) override {}
    void UploadTextureLevel(Texture&, UINT) override {}
    void DestroyTexture(Texture&) override {}
    bool ReadBackBuffer(std::vector<uint32_t>&, UINT&, UINT&) override { return false; }
};

}  // namespace platform::d3d9
