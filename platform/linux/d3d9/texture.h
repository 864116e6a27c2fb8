// Textures: a system-memory copy of every level, locked and written by the
// caller, handed to the renderer level by level on unlock.
#pragma once

#include "d3d9/resource.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::d3d9 {

// Bytes per texel of the texture formats we accept; 0 for the others.
UINT TexelSize(D3DFORMAT format);

class Texture final : public Resource<IDirect3DTexture9> {
public:
    struct Level {
        UINT width;
        UINT height;
        UINT pitch;
        size_t offset;
        bool locked;
        bool readOnly;
    };

    // Checks the arguments as CreateTexture does; Levels 0 asks for the full chain.
    static HRESULT Create(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, Texture** out);

    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD STDMETHODCALLTYPE GetLevelCount() override { return DWORD(levelCount_); }
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    HRESULT STDMETHODCALLTYPE LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                       DWORD Flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT Level) override;

    D3DFORMAT Format() const { return format_; }
    D3DPOOL Pool() const { return pool_; }
    UINT LevelCount() const { return levelCount_; }
    const Level& LevelAt(UINT level) const { return levels_[level]; }
    const uint8_t* Bits(UINT level) const { return bits_.get() + levels_[level].offset; }

    // Owned by the renderer: its name for the texture and the sampler values
    // last applied to it.
    uint32_t rendererName = 0;
    std::array<DWORD, 6> appliedSampler{};

private:
    static constexpr UINT kMaxLevels = 16;

    Texture(Device* device, D3DFORMAT format, D3DPOOL pool, DWORD usage);
    ~Texture() override;

    D3DFORMAT format_;
    D3DPOOL pool_;
    DWORD usage_;
    UINT levelCount_ = 0;
    std::array<Level, kMaxLevels> levels_{};
    std::unique_ptr<uint8_t[]> bits_;
};

}  // namespace platform::d3d9
