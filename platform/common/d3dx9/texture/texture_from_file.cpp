// D3DXCreateTextureFromFileA and D3DXCreateTextureFromFileInMemory with the
// default arguments: both sides rounded up to a power of two with the image
// stretched over the whole top level, a full mip chain down to 1 × 1 with
// each level box-filtered from the one above, A8R8G8B8 for images with alpha
// and X8R8G8B8 otherwise, pool MANAGED. Block-compressed DDS files are
// expanded to A8R8G8B8/X8R8G8B8 rather than kept compressed. The texture is
// created and filled only through IDirect3DDevice9 and IDirect3DTexture9.
#include <d3dx9.h>

#include "d3dx9/file_name.h"
#include "d3dx9/texture/image_decode.h"
#include "d3dx9/texture/image_resample.h"
#include "files/regular_file.h"

#include <cstring>
#include <utility>

namespace {

HRESULT FillLevel(IDirect3DTexture9* texture, UINT level, const platform::d3dx9::DecodedImage& image)
{
    D3DLOCKED_RECT locked;
    HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr))
        return hr;
    for (uint32_t y = 0; y < image.height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                    image.pixels.data() + size_t(y) * image.width, size_t(image.width) * 4);
    return texture->UnlockRect(level);
}

HRESULT CreateFromImage(IDirect3DDevice9* device, platform::d3dx9::DecodedImage& image, IDirect3DTexture9** out)
{
    const uint32_t width = platform::d3dx9::NextPowerOfTwo(image.width);
    const uint32_t height = platform::d3dx9::NextPowerOfTwo(image.height);
    const UINT levels = platform::d3dx9::MipLevelCount(width, height);
    const D3DFORMAT format = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;

    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = device->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture, nullptr);
    if (FAILED(hr))
        return hr;
    if (!texture)
        return D3DERR_INVALIDCALL;

    platform::d3dx9::DecodedImage current;
    platform::d3dx9::DecodedImage next;
    if (width == image.width && height == image.height)
        current = std::move(image);
    else
        platform::d3dx9::StretchImage(image, width, height, current);
    for (UINT level = 0; level < levels; ++level) {
        hr = FillLevel(texture, level, current);
        if (FAILED(hr)) {
            texture->Release();
            return hr;
        }
        if (level + 1 < levels) {
            platform::d3dx9::HalveImage(current, next);
            std::swap(current, next);
        }
    }
    *out = texture;
    return D3D_OK;
}

HRESULT CreateFromMemory(IDirect3DDevice9* device, const uint8_t* data, size_t size, IDirect3DTexture9** out)
{
    try {
        platform::d3dx9::DecodedImage image;
        std::string error;
        if (!platform::d3dx9::DecodeImage(data, size, image, error))
            return D3DXERR_INVALIDDATA;
        return CreateFromImage(device, image, out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace

HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, LPDIRECT3DTEXTURE9* ppTexture)
{
    if (!pDevice || !pSrcFile || !ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    std::vector<uint8_t> bytes;
    const platform::files::ReadStatus read =
        platform::files::ReadRegularFile(platform::d3dx9::ResolveFileName(pSrcFile).c_str(),
                                         platform::files::kMaxAssetFileBytes, bytes)
            .status;
    if (read != platform::files::ReadStatus::kOk)
        return platform::files::LoaderResult(read);
    return CreateFromMemory(pDevice, bytes.data(), bytes.size(), ppTexture);
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                 LPDIRECT3DTEXTURE9* ppTexture)
{
    if (!pDevice || !pSrcData || SrcDataSize == 0 || !ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    return CreateFromMemory(pDevice, static_cast<const uint8_t*>(pSrcData), SrcDataSize, ppTexture);
}
