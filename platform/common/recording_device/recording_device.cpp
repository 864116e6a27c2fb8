#include "recording_device/recording_device.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace testsupport {
namespace {

// The names calls are counted and failed under.
const char* const kMethods[] = {VALDRUNE_IDIRECT3DDEVICE9_METHODS(VALDRUNE_METHOD_NAME, VALDRUNE_NO_METHOD)};

UINT BytesPerPixel(D3DFORMAT format)
{
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
            return 4;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A8L8:
            return 2;
        case D3DFMT_L8:
        case D3DFMT_A8:
        case D3DFMT_P8:
            return 1;
        default:
            return 0;
    }
}

template <class Interface, class Base = ResourceRest<Interface>>
class Resource : public Base {
public:
    explicit Resource(RecordingDevice* device) : device_(device) { device_->ResourceCreated(); }
    virtual ~Resource() { device_->ResourceDestroyed(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** out) override
    {
        device_->AddRef();
        *out = device_;
        return S_OK;
    }

protected:
    RecordingDevice* device_;
    ULONG refs_ = 1;
};

class MemoryTexture final : public Resource<IDirect3DTexture9, TextureRest> {
public:
    MemoryTexture(RecordingDevice* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                  D3DPOOL pool)
        : Resource(device), format_(format), usage_(usage), pool_(pool)
    {
        const UINT bpp = BytesPerPixel(format);
        for (UINT i = 0; i < levels; ++i) {
            Level level;
            level.width = std::max(1u, width >> i);
            level.height = std::max(1u, height >> i);
            level.pitch = level.width * bpp;
            level.bits.resize(size_t(level.pitch) * level.height);
            levels_.push_back(std::move(level));
        }
    }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD STDMETHODCALLTYPE GetLevelCount() override { return DWORD(levels_.size()); }
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override
    {
        if (level >= levels_.size() || !desc)
            return D3DERR_INVALIDCALL;
        *desc = D3DSURFACE_DESC{format_,
                                D3DRTYPE_SURFACE,
                                usage_,
                                pool_,
                                D3DMULTISAMPLE_NONE,
                                0,
                                levels_[level].width,
                                levels_[level].height};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) override
    {
        if (level >= levels_.size() || !locked)
            return D3DERR_INVALIDCALL;
        Level& l = levels_[level];
        size_t offset = 0;
        if (rect)
            offset = size_t(rect->top) * l.pitch + size_t(rect->left) * BytesPerPixel(format_);
        locked->Pitch = INT(l.pitch);
        locked->pBits = l.bits.data() + offset;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override
    {
        return level < levels_.size() ? S_OK : D3DERR_INVALIDCALL;
    }
#ifdef _WIN32
    HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
#endif

private:
    struct Level {
        UINT width, height, pitch;
        std::vector<uint8_t> bits;
    };
    D3DFORMAT format_;
    DWORD usage_;
    D3DPOOL pool_;
    std::vector<Level> levels_;
};

class MemoryVertexBuffer final : public Resource<IDirect3DVertexBuffer9> {
public:
    MemoryVertexBuffer(RecordingDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
        : Resource(device), bytes_(length), desc_{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf}
    {
    }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD) override
    {
        if (!data || offset > bytes_.size() || (size && size > bytes_.size() - offset))
            return D3DERR_INVALIDCALL;
        *data = bytes_.data() + offset;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unlock() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) override
    {
        *desc = desc_;
        return S_OK;
    }

private:
    std::vector<uint8_t> bytes_;
    D3DVERTEXBUFFER_DESC desc_;
};

class MemoryIndexBuffer final : public Resource<IDirect3DIndexBuffer9> {
public:
    MemoryIndexBuffer(RecordingDevice* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : Resource(device), bytes_(length), desc_{format, D3DRTYPE_INDEXBUFFER, usage, pool, length}
    {
    }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD) override
    {
        if (!data || offset > bytes_.size() || (size && size > bytes_.size() - offset))
            return D3DERR_INVALIDCALL;
        *data = bytes_.data() + offset;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unlock() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetDesc(D3DINDEXBUFFER_DESC* desc) override
    {
        *desc = desc_;
        return S_OK;
    }

private:
    std::vector<uint8_t> bytes_;
    D3DINDEXBUFFER_DESC desc_;
};

#ifdef _WIN32

// One level of a memory texture seen as a surface, the way D3DX fills and
// filters texture levels. It holds a reference on its texture.
class LevelSurface final : public ResourceRest<IDirect3DSurface9> {
public:
    LevelSurface(RecordingDevice* device, IDirect3DTexture9* texture, UINT level)
        : device_(device), texture_(texture), level_(level)
    {
        texture_->AddRef();
    }
    ~LevelSurface() { texture_->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** out) override
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        device_->AddRef();
        *out = device_;
        return S_OK;
    }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** out) override
    {
        return texture_->QueryInterface(riid, out);
    }
    HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* desc) override { return texture_->GetLevelDesc(level_, desc); }
    HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
    {
        return texture_->LockRect(level_, locked, rect, flags);
    }
    HRESULT STDMETHODCALLTYPE UnlockRect() override { return texture_->UnlockRect(level_); }
    HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override
    {
        if (dc)
            *dc = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC) override { return D3DERR_INVALIDCALL; }

private:
    RecordingDevice* device_;
    IDirect3DTexture9* texture_;
    UINT level_;
    ULONG refs_ = 1;
};

HRESULT MemoryTexture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= levels_.size())
        return D3DERR_INVALIDCALL;
    *surface = new LevelSurface(device_, this, level);
    return S_OK;
}

// The formats a plain hardware device offers for textures: the ordinary 32-
// and 16-bit colour formats and the 8-bit alpha and luminance ones. Palettes
// and 24-bit colour are not among them, so D3DX converts such images.
bool TextureFormatSupported(D3DFORMAT format)
{
    return format != D3DFMT_P8 && BytesPerPixel(format) != 0;
}

// The capabilities of a plain hardware device with fixed-function transform
// and lighting, non-power-of-two textures and mipmaps.
D3DCAPS9 HardwareCaps()
{
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANAUTOGENMIPMAP | D3DCAPS2_FULLSCREENGAMMA;
    caps.Caps3 = D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY |
                   D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
                   D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION |
                   D3DDEVCAPS_PUREDEVICE;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                             D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP;
    caps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                      D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_FOGRANGE;
    caps.ZCmpCaps = caps.AlphaCmpCaps = D3DPCMPCAPS_NEVER | D3DPCMPCAPS_LESS | D3DPCMPCAPS_EQUAL |
                                        D3DPCMPCAPS_LESSEQUAL | D3DPCMPCAPS_GREATER | D3DPCMPCAPS_NOTEQUAL |
                                        D3DPCMPCAPS_GREATEREQUAL | D3DPCMPCAPS_ALWAYS;
    caps.SrcBlendCaps = caps.DestBlendCaps =
        D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR | D3DPBLENDCAPS_INVSRCCOLOR |
        D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA | D3DPBLENDCAPS_DESTALPHA | D3DPBLENDCAPS_INVDESTALPHA |
        D3DPBLENDCAPS_DESTCOLOR | D3DPBLENDCAPS_INVDESTCOLOR;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                     D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP |
                       D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_CUBEMAP;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                             D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                              D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
    caps.LineCaps =
        D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP | D3DLINECAPS_FOG;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxAnisotropy = 1;
    caps.MaxVertexW = 1.0e10f;
    caps.GuardBandLeft = caps.GuardBandTop = -32768.0f;
    caps.GuardBandRight = caps.GuardBandBottom = 32767.0f;
    caps.StencilCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_ZERO | D3DSTENCILCAPS_REPLACE;
    caps.FVFCaps = 8;
    caps.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                         D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_ADD;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                                D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 6;
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxPointSize = 64.0f;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = 16;
    caps.MaxStreamStride = 255;
    caps.DeclTypes = D3DDTCAPS_UBYTE4 | D3DDTCAPS_UBYTE4N | D3DDTCAPS_SHORT2N | D3DDTCAPS_SHORT4N;
    caps.NumSimultaneousRTs = 1;
    caps.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT;
    caps.MasterAdapterOrdinal = 0;
    caps.AdapterOrdinalInGroup = 0;
    caps.NumberOfAdaptersInGroup = 1;
    return caps;
}

const D3DDISPLAYMODE kDisplayMode{1024, 768, 60, D3DFMT_X8R8G8B8};

// A vertex declaration that keeps a copy of its elements.
class RecordingDeclaration final : public IDirect3DVertexDeclaration9 {
public:
    RecordingDeclaration(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements) : device_(device)
    {
        const D3DVERTEXELEMENT9 end = D3DDECL_END();
        for (;; ++elements) {
            elements_.push_back(*elements);
            if (elements->Stream == end.Stream && elements->Type == end.Type)
                break;
        }
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** out) override
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        device_->AddRef();
        *out = device_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override
    {
        if (!count)
            return D3DERR_INVALIDCALL;
        if (elements)
            std::copy(elements_.begin(), elements_.end(), elements);
        *count = UINT(elements_.size());
        return S_OK;
    }

private:
    IDirect3DDevice9* device_;
    std::vector<D3DVERTEXELEMENT9> elements_;
    ULONG refs_ = 1;
};

#endif

template <class T>
void Rebind(T*& slot, T* object)
{
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}

}  // namespace

RecordingDirect3D::RecordingDirect3D(DeviceMaker makeDevice) : makeDevice_(std::move(makeDevice)) {}

void RecordingDirect3D::FailCreations(int count, HRESULT result)
{
    failing_ = count;
    failure_ = result;
}

HRESULT RecordingDirect3D::QueryInterface(REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

ULONG RecordingDirect3D::AddRef()
{
    return ++refs_;
}

ULONG RecordingDirect3D::Release()
{
    return refs_ > 0 ? --refs_ : 0;
}

UINT RecordingDirect3D::GetAdapterCount()
{
    return 1;
}

HRESULT RecordingDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                                        D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device)
{
    DeviceCreation creation;
    creation.adapter = adapter;
    creation.type = type;
    creation.focusWindow = focusWindow;
    creation.behaviour = behaviour;
    creation.hasParameters = params != nullptr;
    if (params)
        creation.parameters = *params;
    creations_.push_back(creation);

    if (!device || !params)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (failing_ > 0) {
        --failing_;
        return failure_;
    }
    if (!makeDevice_)
        return D3DERR_NOTAVAILABLE;
    // What Direct3D fills in of what the program left to it.
    if (params->BackBufferCount == 0)
        params->BackBufferCount = 1;
    *device = makeDevice_();
    return *device ? D3D_OK : D3DERR_NOTAVAILABLE;
}

#ifdef _WIN32

HRESULT RecordingDirect3D::RegisterSoftwareDevice(void*)
{
    return D3DERR_INVALIDCALL;
}

HRESULT RecordingDirect3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id)
{
    if (adapter != 0 || !id)
        return D3DERR_INVALIDCALL;
    *id = D3DADAPTER_IDENTIFIER9{};
    std::strcpy(id->Driver, "recording");
    std::strcpy(id->Description, "Recording test device");
    std::strcpy(id->DeviceName, "\\\\.\\DISPLAY1");
    return S_OK;
}

UINT RecordingDirect3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    return adapter == 0 && format == kDisplayMode.Format ? 1 : 0;
}

HRESULT RecordingDirect3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out)
{
    if (adapter != 0 || format != kDisplayMode.Format || mode != 0 || !out)
        return D3DERR_INVALIDCALL;
    *out = kDisplayMode;
    return S_OK;
}

HRESULT RecordingDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out)
{
    if (adapter != 0 || !out)
        return D3DERR_INVALIDCALL;
    *out = kDisplayMode;
    return S_OK;
}

HRESULT RecordingDirect3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT, BOOL)
{
    if (adapter != 0)
        return D3DERR_INVALIDCALL;
    return type == D3DDEVTYPE_HAL && display == kDisplayMode.Format ? S_OK : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE type,
                                             D3DFORMAT format)
{
    if (adapter != 0)
        return D3DERR_INVALIDCALL;
    const DWORD unsupported = D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_AUTOGENMIPMAP;
    if ((type != D3DRTYPE_TEXTURE && type != D3DRTYPE_SURFACE) || (usage & unsupported))
        return D3DERR_NOTAVAILABLE;
    return TextureFormatSupported(format) ? S_OK : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D::CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE type,
                                                      DWORD* levels)
{
    if (levels)
        *levels = 1;
    return type == D3DMULTISAMPLE_NONE ? S_OK : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D::CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT)
{
    return D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D::CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT)
{
    return D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (adapter != 0 || type != D3DDEVTYPE_HAL || !caps)
        return D3DERR_INVALIDCALL;
    *caps = HardwareCaps();
    return S_OK;
}

HMONITOR RecordingDirect3D::GetAdapterMonitor(UINT)
{
    return nullptr;
}

#endif

RecordingDevice::RecordingDevice()
{
    for (const char* name : kMethods) counts_.emplace(name, 0);
    for (const char* name : kMethods) failures_.emplace(name, Failure{S_OK, 0});
    ResetState();
#ifdef _WIN32
    direct3d_ = new RecordingDirect3D;
#endif
}

RecordingDevice::~RecordingDevice()
{
#ifdef _WIN32
    Rebind(declaration_, static_cast<IDirect3DVertexDeclaration9*>(nullptr));
    delete static_cast<RecordingDirect3D*>(direct3d_);
#endif
    for (auto& texture : textures_) Rebind(texture, static_cast<IDirect3DBaseTexture9*>(nullptr));
    Rebind(stream_, static_cast<IDirect3DVertexBuffer9*>(nullptr));
    Rebind(indices_, static_cast<IDirect3DIndexBuffer9*>(nullptr));
}

void RecordingDevice::ResetState()
{
    // The states a Direct3D 9 device starts with (and returns to on Reset),
    // with a depth buffer.
    renderStates_ = platform::d3d9::DefaultRenderStates(true);
    samplerStates_.fill(platform::d3d9::DefaultSamplerStates());
    for (DWORD stage = 0; stage < stageStates_.size(); ++stage)
        stageStates_[stage] = platform::d3d9::DefaultStageStates(stage);
    transforms_.clear();
    material_ = D3DMATERIAL9{};
}

void RecordingDevice::ClearCalls()
{
    calls_.clear();
    for (auto& entry : counts_) entry.second = 0;
}

std::vector<Call> RecordingDevice::CallsNamed(const std::string& name) const
{
    std::vector<Call> out;
    for (const Call& call : calls_) {
        if (call.name == name)
            out.push_back(call);
    }
    return out;
}

size_t RecordingDevice::Count(const std::string& name) const
{
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> RecordingDevice::Names() const
{
    std::vector<std::string> names;
    for (const Call& call : calls_) names.push_back(call.name);
    return names;
}

void RecordingDevice::Fail(const std::string& method, HRESULT result, int times)
{
    failures_[method] = Failure{result, times};
}

void RecordingDevice::StopFailing(const std::string& method)
{
    failures_[method] = Failure{S_OK, 0};
}

HRESULT RecordingDevice::Enter(const char* name, std::initializer_list<double> args, const void* object)
{
    const std::string_view key(name);
    auto count = counts_.find(key);
    if (count != counts_.end())
        ++count->second;
    if (recording_) {
        Call call;
        call.name = name;
        call.args.assign(args.begin(), args.end());
        call.object = object;
        calls_.push_back(std::move(call));
    }
    auto failure = failures_.find(key);
    if (failure == failures_.end() || failure->second.remaining == 0)
        return S_OK;
    if (failure->second.remaining > 0)
        --failure->second.remaining;
    return failure->second.result;
}

DWORD RecordingDevice::RenderState(D3DRENDERSTATETYPE state) const
{
    return size_t(state) < renderStates_.size() ? renderStates_[state] : 0;
}

DWORD RecordingDevice::SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) const
{
    return samplerStates_.at(sampler).at(type);
}

D3DMATRIX RecordingDevice::Transform(D3DTRANSFORMSTATETYPE state) const
{
    auto it = transforms_.find(DWORD(state));
    if (it != transforms_.end())
        return it->second;
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    return identity;
}

IDirect3DBaseTexture9* RecordingDevice::BoundTexture(DWORD stage) const
{
    return textures_.at(stage);
}

void RecordingDevice::SetViewportSize(DWORD width, DWORD height)
{
    viewport_.Width = width;
    viewport_.Height = height;
}

HRESULT RecordingDevice::QueryInterface(REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

ULONG RecordingDevice::AddRef()
{
    return ++refs_;
}

// The test owns the device as an ordinary object; references only count.
ULONG RecordingDevice::Release()
{
    return refs_ > 0 ? --refs_ : 0;
}

HRESULT RecordingDevice::TestCooperativeLevel()
{
    return Enter("TestCooperativeLevel", {});
}

HRESULT RecordingDevice::GetDirect3D(IDirect3D9** out)
{
    if (out)
        *out = nullptr;
    HRESULT hr = Enter("GetDirect3D", {});
#ifdef _WIN32
    if (SUCCEEDED(hr) && out) {
        direct3d_->AddRef();
        *out = direct3d_;
        return S_OK;
    }
#endif
    return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
}

HRESULT RecordingDevice::Reset(D3DPRESENT_PARAMETERS* params)
{
    HRESULT hr =
        Enter("Reset", {params ? double(params->BackBufferWidth) : 0.0, params ? double(params->BackBufferHeight) : 0.0,
                        params ? double(params->PresentationInterval) : 0.0});
    if (FAILED(hr))
        return hr;
    if (params && params->BackBufferCount == 0)
        params->BackBufferCount = 1;
    ResetState();
    return hr;
}

HRESULT RecordingDevice::Present(const RECT*, const RECT*, HWND, const RGNDATA*)
{
    return Enter("Present", {});
}

HRESULT RecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DTexture9** out, HANDLE*)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    HRESULT hr = Enter("CreateTexture",
                       {double(width), double(height), double(levels), double(usage), double(format), double(pool)});
    if (FAILED(hr))
        return hr;
    if (width == 0 || height == 0 || BytesPerPixel(format) == 0)
        return D3DERR_INVALIDCALL;
    if (levels == 0) {
        levels = 1;
        for (UINT size = std::max(width, height); size > 1; size >>= 1) ++levels;
    }
    *out = new MemoryTexture(this, width, height, levels, usage, format, pool);
    return S_OK;
}

HRESULT RecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer9** out, HANDLE*)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    HRESULT hr = Enter("CreateVertexBuffer", {double(length), double(usage), double(fvf), double(pool)});
    if (FAILED(hr))
        return hr;
    if (length == 0)
        return D3DERR_INVALIDCALL;
    *out = new MemoryVertexBuffer(this, length, usage, fvf, pool);
    return S_OK;
}

HRESULT RecordingDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                           IDirect3DIndexBuffer9** out, HANDLE*)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    HRESULT hr = Enter("CreateIndexBuffer", {double(length), double(usage), double(format), double(pool)});
    if (FAILED(hr))
        return hr;
    if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *out = new MemoryIndexBuffer(this, length, usage, format, pool);
    return S_OK;
}

HRESULT RecordingDevice::BeginScene()
{
    return Enter("BeginScene", {});
}
HRESULT RecordingDevice::EndScene()
{
    return Enter("EndScene", {});
}

HRESULT RecordingDevice::Clear(DWORD count, const D3DRECT*, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    return Enter("Clear", {double(count), double(flags), double(color), double(z), double(stencil)});
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    HRESULT hr = Enter("SetTransform", {double(state)});
    if (recording_ && matrix)
        calls_.back().matrix = *matrix;
    if (FAILED(hr))
        return hr;
    if (!matrix)
        return D3DERR_INVALIDCALL;
    auto it = transforms_.find(DWORD(state));
    if (it != transforms_.end())
        it->second = *matrix;
    else
        transforms_.emplace(DWORD(state), *matrix);
    return S_OK;
}

HRESULT RecordingDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    HRESULT hr = Enter("GetTransform", {double(state)});
    if (FAILED(hr))
        return hr;
    if (!matrix)
        return D3DERR_INVALIDCALL;
    *matrix = Transform(state);
    return S_OK;
}

HRESULT RecordingDevice::SetViewport(const D3DVIEWPORT9* viewport)
{
    HRESULT hr = Enter("SetViewport", {});
    if (FAILED(hr))
        return hr;
    if (!viewport)
        return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    return S_OK;
}

HRESULT RecordingDevice::GetViewport(D3DVIEWPORT9* viewport)
{
    HRESULT hr = Enter("GetViewport", {});
    if (FAILED(hr))
        return hr;
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return S_OK;
}

HRESULT RecordingDevice::SetMaterial(const D3DMATERIAL9* material)
{
    HRESULT hr = Enter("SetMaterial", {});
    if (recording_ && material)
        calls_.back().material = *material;
    if (FAILED(hr))
        return hr;
    if (!material)
        return D3DERR_INVALIDCALL;
    material_ = *material;
    return S_OK;
}

HRESULT RecordingDevice::GetMaterial(D3DMATERIAL9* material)
{
    HRESULT hr = Enter("GetMaterial", {});
    if (FAILED(hr))
        return hr;
    if (!material)
        return D3DERR_INVALIDCALL;
    *material = material_;
    return S_OK;
}

HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    HRESULT hr = Enter("SetRenderState", {double(state), double(value)});
    if (FAILED(hr))
        return hr;
    if (size_t(state) >= renderStates_.size())
        return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    return S_OK;
}

HRESULT RecordingDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    HRESULT hr = Enter("GetRenderState", {double(state)});
    if (FAILED(hr))
        return hr;
    if (!value || size_t(state) >= renderStates_.size())
        return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return S_OK;
}

HRESULT RecordingDevice::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture)
{
    HRESULT hr = Enter("GetTexture", {double(stage)});
    if (FAILED(hr))
        return hr;
    if (!texture || stage >= textures_.size())
        return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    if (*texture)
        (*texture)->AddRef();
    return S_OK;
}

HRESULT RecordingDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    HRESULT hr = Enter("SetTexture", {double(stage)}, texture);
    if (FAILED(hr))
        return hr;
    if (stage >= textures_.size())
        return D3DERR_INVALIDCALL;
    Rebind(textures_[stage], texture);
    return S_OK;
}

HRESULT RecordingDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    HRESULT hr = Enter("GetTextureStageState", {double(stage), double(type)});
    if (FAILED(hr))
        return hr;
    if (!value || stage >= stageStates_.size() || size_t(type) >= stageStates_[0].size())
        return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return S_OK;
}

HRESULT RecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    HRESULT hr = Enter("SetTextureStageState", {double(stage), double(type), double(value)});
    if (FAILED(hr))
        return hr;
    if (stage >= stageStates_.size() || size_t(type) >= stageStates_[0].size())
        return D3DERR_INVALIDCALL;
    stageStates_[stage][type] = value;
    return S_OK;
}

HRESULT RecordingDevice::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    HRESULT hr = Enter("GetSamplerState", {double(sampler), double(type)});
    if (FAILED(hr))
        return hr;
    if (!value || sampler >= samplerStates_.size() || size_t(type) >= samplerStates_[0].size())
        return D3DERR_INVALIDCALL;
    *value = samplerStates_[sampler][type];
    return S_OK;
}

HRESULT RecordingDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    HRESULT hr = Enter("SetSamplerState", {double(sampler), double(type), double(value)});
    if (FAILED(hr))
        return hr;
    if (sampler >= samplerStates_.size() || size_t(type) >= samplerStates_[0].size())
        return D3DERR_INVALIDCALL;
    samplerStates_[sampler][type] = value;
    return S_OK;
}

HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count)
{
    return Enter("DrawPrimitive", {double(type), double(startVertex), double(count)});
}

HRESULT RecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                              UINT startIndex, UINT count)
{
    return Enter("DrawIndexedPrimitive", {double(type), double(baseVertex), double(minIndex), double(numVertices),
                                          double(startIndex), double(count)});
}

HRESULT RecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride)
{
    return Enter("DrawPrimitiveUP", {double(type), double(count), double(stride)}, data);
}

HRESULT RecordingDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT count,
                                                const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                                UINT stride)
{
    return Enter(
        "DrawIndexedPrimitiveUP",
        {double(type), double(minIndex), double(numVertices), double(count), double(indexFormat), double(stride)},
        vertices);
}

HRESULT RecordingDevice::SetFVF(DWORD fvf)
{
    HRESULT hr = Enter("SetFVF", {double(fvf)});
    if (SUCCEEDED(hr))
        fvf_ = fvf;
    return hr;
}

HRESULT RecordingDevice::GetFVF(DWORD* fvf)
{
    HRESULT hr = Enter("GetFVF", {});
    if (FAILED(hr))
        return hr;
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = fvf_;
    return S_OK;
}

HRESULT RecordingDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    HRESULT hr = Enter("SetStreamSource", {double(stream), double(offset), double(stride)}, buffer);
    if (FAILED(hr))
        return hr;
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    Rebind(stream_, buffer);
    streamOffset_ = offset;
    streamStride_ = stride;
    return S_OK;
}

HRESULT RecordingDevice::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride)
{
    HRESULT hr = Enter("GetStreamSource", {double(stream)});
    if (FAILED(hr))
        return hr;
    if (stream != 0 || !buffer || !offset || !stride)
        return D3DERR_INVALIDCALL;
    *buffer = stream_;
    if (stream_)
        stream_->AddRef();
    *offset = streamOffset_;
    *stride = streamStride_;
    return S_OK;
}

HRESULT RecordingDevice::SetIndices(IDirect3DIndexBuffer9* indices)
{
    HRESULT hr = Enter("SetIndices", {}, indices);
    if (FAILED(hr))
        return hr;
    Rebind(indices_, indices);
    return S_OK;
}

HRESULT RecordingDevice::GetIndices(IDirect3DIndexBuffer9** indices)
{
    HRESULT hr = Enter("GetIndices", {});
    if (FAILED(hr))
        return hr;
    if (!indices)
        return D3DERR_INVALIDCALL;
    *indices = indices_;
    if (indices_)
        indices_->AddRef();
    return S_OK;
}

#ifdef _WIN32

HRESULT RecordingDevice::GetDeviceCaps(D3DCAPS9* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = HardwareCaps();
    return S_OK;
}

HRESULT RecordingDevice::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode)
{
    if (swapChain != 0 || !mode)
        return D3DERR_INVALIDCALL;
    *mode = kDisplayMode;
    return S_OK;
}

HRESULT RecordingDevice::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    *params = D3DDEVICE_CREATION_PARAMETERS{0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING};
    return S_OK;
}

HRESULT RecordingDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** out)
{
    if (!elements || !out)
        return D3DERR_INVALIDCALL;
    *out = new RecordingDeclaration(this, elements);
    return S_OK;
}

HRESULT RecordingDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    Rebind(declaration_, declaration);
    return S_OK;
}

HRESULT RecordingDevice::GetVertexDeclaration(IDirect3DVertexDeclaration9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (declaration_)
        declaration_->AddRef();
    *out = declaration_;
    return S_OK;
}

#endif

}  // namespace testsupport
