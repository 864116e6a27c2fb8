#include "recording_device.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace testsupport {
namespace {

const char* const kMethods[] = {
    "TestCooperativeLevel", "GetDirect3D", "Reset", "Present", "CreateTexture", "CreateVertexBuffer",
    "CreateIndexBuffer", "BeginScene", "EndScene", "Clear", "SetTransform", "GetTransform", "SetViewport",
    "GetViewport", "SetMaterial", "GetMaterial", "SetRenderState", "GetRenderState", "GetTexture", "SetTexture",
    "GetTextureStageState", "SetTextureStageState", "GetSamplerState", "SetSamplerState", "DrawPrimitive",
    "DrawIndexedPrimitive", "DrawPrimitiveUP", "DrawIndexedPrimitiveUP", "SetFVF", "GetFVF", "SetStreamSource",
    "GetStreamSource", "SetIndices", "GetIndices",
};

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

// Shared COM part of the textures and buffers. The object starts with one reference, which belongs
// to whoever created it, and deletes itself when the last is released. Base is a parameter so that
// a class can choose what lies beneath, as MemoryTexture does with TextureRest.
template <class Interface, class Base = ResourceRest<Interface>>
class Resource : public Base {
public:
    // Creation and destruction are both reported to the device, in matching pairs, so it can keep
    // track of the resources still alive. The destructor's call is also why the device must still
    // exist when the last reference goes.
    explicit Resource(RecordingDevice* device) : device_(device) { device_->ResourceCreated(); }
    virtual ~Resource() { device_->ResourceDestroyed(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        // Callers may look at the pointer without checking the result, so it is cleared on
        // refusal, as COM requires.
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first because the member is gone once the object has deleted itself;
        // the return value may not read refs_.
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** out) override
    {
        // The caller receives a counted reference, as from a real device. On RecordingDevice that
        // count does not control its lifetime.
        device_->AddRef();
        *out = device_;
        return S_OK;
    }

protected:
    // Not counted: the resource does not keep its device alive.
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
        *desc = D3DSURFACE_DESC{format_, D3DRTYPE_SURFACE, usage_, pool_, D3DMULTISAMPLE_NONE, 0,
                                levels_[level].width, levels_[level].height};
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

private:
    // One mipmap level. The pitch is in bytes, width and height are in pixels, and bits holds
    // pitch * height bytes.
    struct Level {
        UINT width, height, pitch;
        std::vector<uint8_t> bits;
    };
    D3DFORMAT format_;
    DWORD usage_;
    D3DPOOL pool_;
    // Filled in the constructor and not resized afterwards, which keeps pointers from LockRect
    // valid.
    std::vector<Level> levels_;
};

// A vertex buffer backed by a byte vector of fixed length. As with the texture, locks are not
// tracked and the contents start as zeros.
class MemoryVertexBuffer final : public Resource<IDirect3DVertexBuffer9> {
public:
    // The description is filled by position, so the values must stay in the order of the fields of
    // D3DVERTEXBUFFER_DESC: format, type, usage, pool, size, FVF.
    MemoryVertexBuffer(RecordingDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
        : Resource(device), bytes_(length), desc_{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf}
    {
    }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD) override
    {
        // A size of 0 means everything from the offset to the end. The offset is tested first so
        // that the subtraction cannot wrap below zero, and adding offset and size is avoided
        // because that sum could overflow. In a 100 byte buffer, offset 80 with size 30 is
        // refused, since 30 is more than the 20 bytes left.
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
        // The same range test as for vertex buffers: offset first, then the size against what is
        // left, with 0 standing for the rest of the buffer.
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

// Puts an object into a binding slot, which owns one reference to what it holds; a null object
// empties the slot. The new object gains its reference before the old one loses its own, because
// they may be the same. If the slot holds the last reference, the count goes 1, 2, 1; in the other
// order it would reach 0 and the object would be deleted while being bound.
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

RecordingDevice::RecordingDevice()
{
    for (const char* name : kMethods)
        counts_.emplace(name, 0);
    for (const char* name : kMethods)
        failures_.emplace(name, Failure{S_OK, 0});
    ResetState();
}

RecordingDevice::~RecordingDevice()
{
    for (auto& texture : textures_)
        Rebind(texture, static_cast<IDirect3DBaseTexture9*>(nullptr));
    Rebind(stream_, static_cast<IDirect3DVertexBuffer9*>(nullptr));
    Rebind(indices_, static_cast<IDirect3DIndexBuffer9*>(nullptr));
}

// Sets render, sampler and stage states, transforms and the material. Bound textures, streams and
// indices, the FVF and the viewport are not touched here. Shared by the constructor and Reset;
// nothing it does is recorded.
void RecordingDevice::ResetState()
{
    // The initial states a Direct3D 9 device starts with (and returns to on Reset).
    renderStates_.fill(0);
    // Only states whose starting value is not zero need a line here; the rest keep the zero just
    // filled in.
    renderStates_[D3DRS_ZENABLE] = D3DZB_TRUE;
    renderStates_[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderStates_[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates_[D3DRS_ZWRITEENABLE] = TRUE;
    renderStates_[D3DRS_LASTPIXEL] = TRUE;
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates_[D3DRS_CLIPPING] = TRUE;
    renderStates_[D3DRS_LIGHTING] = TRUE;
    renderStates_[D3DRS_COLORVERTEX] = TRUE;
    renderStates_[D3DRS_LOCALVIEWER] = TRUE;
    renderStates_[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    renderStates_[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    renderStates_[D3DRS_COLORWRITEENABLE] = 0xF;
    renderStates_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    renderStates_[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    renderStates_[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    for (auto& sampler : samplerStates_) {
        sampler.fill(0);
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
    for (size_t stage = 0; stage < stageStates_.size(); ++stage) {
        auto& s = stageStates_[stage];
        s.fill(0);
        // Only stage 0 is active at first: it multiplies the texture colour with the current
        // colour and takes alpha from the texture. A disabled colour operation ends the cascade,
        // so the later stages do nothing until set.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the texture coordinate set of its own number, so stage 2 reads
        // set 2.
        s[D3DTSS_TEXCOORDINDEX] = DWORD(stage);
        s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    // An empty map stands for identity everywhere, because Transform returns identity for a state
    // it does not find.
    transforms_.clear();
    material_ = D3DMATERIAL9{};
}

void RecordingDevice::ClearCalls()
{
    calls_.clear();
    for (auto& entry : counts_)
        entry.second = 0;
}

// Returns copies in call order, so the result stays valid after ClearCalls or further device
// calls.
std::vector<Call> RecordingDevice::CallsNamed(const std::string& name) const
{
    std::vector<Call> out;
    for (const Call& call : calls_) {
        if (call.name == name)
            out.push_back(call);
    }
    return out;
}

// Reads the counters, not the recorded calls, and so is right even for calls made while recording
// was off. An unknown name gives 0, the same as a method never called, so a misspelt name goes
// unnoticed.
size_t RecordingDevice::Count(const std::string& name) const
{
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> RecordingDevice::Names() const
{
    std::vector<std::string> names;
    for (const Call& call : calls_)
        names.push_back(call.name);
    return names;
}

// Makes the next calls of a method return the given result. With times 2 the next two calls fail
// and the third succeeds; a negative number fails until StopFailing; 0 has no effect. A second
// call replaces the earlier setting.
void RecordingDevice::Fail(const std::string& method, HRESULT result, int times)
{
    failures_[method] = Failure{result, times};
}

void RecordingDevice::StopFailing(const std::string& method)
{
    failures_[method] = Failure{S_OK, 0};
}

// The common entry of the recorded methods. It counts, then records, then decides on failure, in
// that order, so failed calls also appear in the counters and the log. Callers must return the
// result if it is a failure, before changing any state. Arguments are kept as doubles, which hold
// every 32-bit integer exactly, so colours and flags compare without rounding.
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
        // Only the address is kept and no reference is taken. Tests can compare it, but the object
        // may be gone by the time the call is examined.
        call.object = object;
        calls_.push_back(std::move(call));
    }
    auto failure = failures_.find(key);
    if (failure == failures_.end() || failure->second.remaining == 0)
        return S_OK;
    // Only positive counts run down. A negative one is neither 0 nor reduced, so the failure goes
    // on until it is replaced.
    if (failure->second.remaining > 0)
        --failure->second.remaining;
    return failure->second.result;
}

// Direct reads for tests: this and the accessors below do not pass through Enter, so looking at
// the state adds no calls to the log. An unknown render state reads as 0.
DWORD RecordingDevice::RenderState(D3DRENDERSTATETYPE state) const
{
    return size_t(state) < renderStates_.size() ? renderStates_[state] : 0;
}

DWORD RecordingDevice::SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) const
{
    // Unlike RenderState, an index out of range throws here, so a mistake in the test shows at
    // once.
    return samplerStates_.at(sampler).at(type);
}

// Looks the state up in a map, because transform state numbers are sparse: the world matrices
// begin at 256. A state never set, or cleared by ResetState, reads as identity. GetTransform uses
// this too.
D3DMATRIX RecordingDevice::Transform(D3DTRANSFORMSTATETYPE state) const
{
    auto it = transforms_.find(DWORD(state));
    if (it != transforms_.end())
        return it->second;
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    return identity;
}

IDirect3DBaseTexture9* RecordingDevice::BoundTexture(DWORD stage) const { return textures_.at(stage); }

// Changes the size alone and keeps the origin and depth range. It does not count as a SetViewport
// call, so a test can choose the size before the code under test asks for it.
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

ULONG RecordingDevice::AddRef() { return ++refs_; }

// The test owns the device as an ordinary object; references only count.
ULONG RecordingDevice::Release() { return refs_ > 0 ? --refs_ : 0; }

HRESULT RecordingDevice::TestCooperativeLevel() { return Enter("TestCooperativeLevel", {}); }

HRESULT RecordingDevice::GetDirect3D(IDirect3D9** out)
{
    if (out)
        *out = nullptr;
    HRESULT hr = Enter("GetDirect3D", {});
    return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
}

HRESULT RecordingDevice::Reset(D3DPRESENT_PARAMETERS* params)
{
    HRESULT hr = Enter("Reset", {params ? double(params->BackBufferWidth) : 0.0,
                                 params ? double(params->BackBufferHeight) : 0.0});
    if (SUCCEEDED(hr))
        ResetState();
    return hr;
}

HRESULT RecordingDevice::Present(const RECT*, const RECT*, HWND, const RGNDATA*) { return Enter("Present", {}); }

HRESULT RecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DTexture9** out, HANDLE*)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    HRESULT hr = Enter("CreateTexture", {double(width), double(height), double(levels), double(usage),
                                         double(format), double(pool)});
    if (FAILED(hr))
        return hr;
    if (width == 0 || height == 0 || BytesPerPixel(format) == 0)
        return D3DERR_INVALIDCALL;
    if (levels == 0) {
        levels = 1;
        for (UINT size = std::max(width, height); size > 1; size >>= 1)
            ++levels;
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
    // The request is already recorded here, so a test can see the zero length that was refused.
    // The new buffer's single reference belongs to the caller.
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
    // Index buffers take only the two index formats; the check is separate from BytesPerPixel,
    // which knows neither.
    if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *out = new MemoryIndexBuffer(this, length, usage, format, pool);
    return S_OK;
}

HRESULT RecordingDevice::BeginScene() { return Enter("BeginScene", {}); }
HRESULT RecordingDevice::EndScene() { return Enter("EndScene", {}); }

HRESULT RecordingDevice::Clear(DWORD count, const D3DRECT*, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    // The number of rectangles is recorded but not their coordinates, and there is no surface to
    // clear.
    return Enter("Clear", {double(count), double(flags), double(color), double(z), double(stencil)});
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    HRESULT hr = Enter("SetTransform", {double(state)});
    // Adds the matrix to the call Enter has just appended. That entry exists only while recording
    // is on, hence the test; without it, back() could touch an older call or an empty list. It
    // happens before the failure check, so a failed call also shows the matrix.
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
    // The viewport is stored as given, with no check against a back buffer size, and its values
    // are not part of the recorded call.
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
    // As in SetTransform, the full structure goes onto the call just recorded, even if that call
    // then fails.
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
    // The range test guards the array. A state beyond it is refused but has already been recorded
    // by Enter.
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
    // The caller gets its own reference and must release it, or the texture stays alive after it
    // is unbound. An empty stage succeeds with a null pointer.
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
    // The stage now shares ownership, so the caller may release the texture while it is bound. A
    // null texture empties the stage.
    Rebind(textures_[stage], texture);
    return S_OK;
}

HRESULT RecordingDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    HRESULT hr = Enter("GetTextureStageState", {double(stage), double(type)});
    if (FAILED(hr))
        return hr;
    // The stages all have the same number of states, so the size of the first one serves as the
    // limit for each.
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
    // Both indices are checked before writing, since the enum type does not stop a caller from
    // passing other numbers.
    if (sampler >= samplerStates_.size() || size_t(type) >= samplerStates_[0].size())
        return D3DERR_INVALIDCALL;
    samplerStates_[sampler][type] = value;
    return S_OK;
}

HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count)
{
    // Draws only leave a record: they do not check the bound buffers or textures, nor whether a
    // scene has begun.
    return Enter("DrawPrimitive", {double(type), double(startVertex), double(count)});
}

HRESULT RecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                              UINT numVertices, UINT startIndex, UINT count)
{
    return Enter("DrawIndexedPrimitive", {double(type), double(baseVertex), double(minIndex), double(numVertices),
                                          double(startIndex), double(count)});
}

HRESULT RecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride)
{
    // Records the address of the vertices, not their contents. The caller's array is often
    // temporary, so it must still exist if a test means to read through the pointer.
    return Enter("DrawPrimitiveUP", {double(type), double(count), double(stride)}, data);
}

HRESULT RecordingDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                                UINT count, const void* indices, D3DFORMAT indexFormat,
                                                const void* vertices, UINT stride)
{
    return Enter("DrawIndexedPrimitiveUP", {double(type), double(minIndex), double(numVertices), double(count),
                                            double(indexFormat), double(stride)},
                 vertices);
}

HRESULT RecordingDevice::SetFVF(DWORD fvf)
{
    HRESULT hr = Enter("SetFVF", {double(fvf)});
    // The FVF changes only on success, so after a failure GetFVF still returns the earlier one.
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
    // Just one stream is modelled. Others are recorded by Enter and then refused, leaving stream 0
    // alone.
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
    // All three outputs are required, and they are checked together so that nothing is written on
    // a refusal. The buffer comes with a reference for the caller to release.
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
    // The device holds a reference until other indices, or null, are set, or until it is
    // destroyed.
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

}  // namespace testsupport
