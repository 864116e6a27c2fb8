#include "d3d9/texture.h"

#include "log/log.h"

#include <algorithm>
#include <new>

namespace platform::d3d9 {

UINT TexelSize(D3DFORMAT format)
{
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return 4;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
            return 2;
        case D3DFMT_A8:
        case D3DFMT_L8:
            return 1;
        default:
            return 0;
    }
}

Texture::Texture(Device* device, D3DFORMAT format, D3DPOOL pool, DWORD usage)
    : Resource(device), format_(format), pool_(pool), usage_(usage)
{
}

Texture::~Texture()
{
    device_->GetRenderer().DestroyTexture(*this);
}

HRESULT Texture::Create(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, Texture** out)
{
    *out = nullptr;
    const UINT texel = TexelSize(format);
    if (width == 0 || height == 0 || texel == 0 || pool > D3DPOOL_SCRATCH)
        return D3DERR_INVALIDCALL;
    if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) {
        static std::atomic<bool> once{false};
        LogOnce(once, "render-target and depth-stencil textures are not supported");
        return D3DERR_INVALIDCALL;
    }
    const UINT maxSize = device->GetRenderer().MaxTextureSize();
    if (width > maxSize || height > maxSize)
        return D3DERR_INVALIDCALL;
    UINT fullChain = 1;
    for (UINT size = std::max(width, height); size > 1; size >>= 1) ++fullChain;
    if (levels == 0)
        levels = fullChain;
    if (levels > fullChain || levels > kMaxLevels)
        return D3DERR_INVALIDCALL;

    Texture* texture = new (std::nothrow) Texture(device, format, pool, usage);
    if (!texture)
        return E_OUTOFMEMORY;
    size_t total = 0;
    for (UINT i = 0; i < levels; ++i) {
        Level& level = texture->levels_[i];
        level.width = std::max(1u, width >> i);
        level.height = std::max(1u, height >> i);
        level.pitch = level.width * texel;
        level.offset = total;
        total += size_t(level.pitch) * level.height;
    }
    texture->levelCount_ = levels;
    texture->bits_.reset(new (std::nothrow) uint8_t[total]());
    if (!texture->bits_) {
        texture->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    device->GetRenderer().CreateTexture(*texture);
    *out = texture;
    return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level >= levelCount_ || !desc)
        return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{
        format_, D3DRTYPE_SURFACE, usage_, pool_, D3DMULTISAMPLE_NONE, 0, levels_[level].width, levels_[level].height};
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (level >= levelCount_ || !locked)
        return D3DERR_INVALIDCALL;
    Level& l = levels_[level];
    if (l.locked)
        return D3DERR_INVALIDCALL;
    size_t offset = l.offset;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            UINT(rect->right) > l.width || UINT(rect->bottom) > l.height)
            return D3DERR_INVALIDCALL;
        offset += size_t(rect->top) * l.pitch + size_t(rect->left) * TexelSize(format_);
    }
    l.locked = true;
    l.readOnly = (flags & D3DLOCK_READONLY) != 0;
    locked->Pitch = INT(l.pitch);
    locked->pBits = bits_.get() + offset;
    return D3D_OK;
}

// What was written under the lock reaches the renderer here.
HRESULT Texture::UnlockRect(UINT level)
{
    if (level >= levelCount_ || !levels_[level].locked)
        return D3DERR_INVALIDCALL;
    levels_[level].locked = false;
    if (!levels_[level].readOnly)
        device_->GetRenderer().UploadTextureLevel(*this, level);
    return D3D_OK;
}

}  // namespace platform::d3d9
