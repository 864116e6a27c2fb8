// Frames per second of our IDirect3DDevice9 next to the same work written in
// OpenGL directly, in windows of the same size on the same driver:
//   clear   Clear + Present of an 800 x 600 frame, against glClear + swap, and
//           against glClear of a framebuffer object + blit + swap (what the
//           device does);
//   scene   a terrain of 6,144 textured, coloured vertices in 256 DrawPrimitive
//           calls with texture, lighting and world changes between them, plus
//           four lit, textured meshes by DrawIndexedPrimitive; against the
//           same GL calls on client-side arrays (as the device makes them)
//           and on GL buffer objects;
// It also counts the heap allocations made during the device's frames, which
// must be none. Usage: d3d9_bench [frames], e.g. under
// `Xvfb :57 -screen 0 1700x700x24` with DISPLAY=:57, or SDL_VIDEODRIVER=offscreen.
#include <d3d9.h>
#include <d3dx9.h>
// After windows.h, whose APIENTRY the GL header then leaves alone.
#include <SDL.h>
#include <SDL_opengl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

namespace {

// Atomic because any thread of the process may call operator new, a driver's own threads included.
// Memory taken straight from malloc does not pass through here and is not counted.
std::atomic<size_t> g_allocations{0};

}  // namespace

// Replaces the global operator new for the whole program, so allocations made inside the device
// code are counted too, not just those written in this benchmark.
void* operator new(size_t size)
{
    ++g_allocations;
    // malloc(0) may return null, which would be mistaken for exhaustion below, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    // Forwards to the single-object form, which does the counting; incrementing here as well would
    // count each array twice.
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
// The replaced operator new takes its memory from malloc, so every form of delete has to be
// replaced as well and hand it back with free. Releases are not counted.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The cells form a 32 x 32 grid of two triangles each. At 4 cells per draw that gives 1024 / 4 =
// 256 draws of 24 vertices, 6,144 in all.
constexpr int kCells = 1024;
constexpr int kCellsPerDraw = 4;
constexpr int kTerrainDraws = kCells / kCellsPerDraw;
constexpr int kMeshes = 4;
constexpr int kMeshGrid = 21;  // vertices per side
// 21 x 21 = 441 vertices and 20 x 20 x 2 = 800 triangles. The highest index is 440, well within
// the 16-bit indices; a grid of more than 256 per side would overflow them.
constexpr int kMeshVertices = kMeshGrid * kMeshGrid;
constexpr int kMeshTriangles = (kMeshGrid - 1) * (kMeshGrid - 1) * 2;

// The fields must stay in the order that the vertex format below prescribes: position, diffuse
// colour, texture coordinates. Both paths read this same layout.
struct TerrainVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates. Padding would shift the fields
// away from where the vertex format expects them.
static_assert(sizeof(TerrainVertex) == 24, "terrain vertex stride");
constexpr DWORD kTerrainFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Position, normal, texture coordinates, again in the order of the vertex format: 32 bytes without
// padding.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

using Clock = std::chrono::steady_clock;

// The input shared by both paths, so that they draw identical geometry, textures and matrices.
// Each path keeps a pointer to it and reads it every frame, so it must outlive them and stay
// unchanged.
struct SceneData {
    std::vector<TerrainVertex> terrain;
    std::vector<MeshVertex> mesh;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> texels[2];
    D3DXMATRIX view, projection;
    D3DXMATRIX terrainWorld[kTerrainDraws];
    D3DXMATRIX meshWorld[kMeshes];
    D3DMATERIAL9 material{};
};

SceneData MakeScene()
{
    SceneData s;
    for (int cell = 0; cell < kCells; ++cell) {
        // Column and row in the 32 x 32 grid, with cells 2 units wide: cell 33 is column 1, row 1,
        // and starts at x = 2, z = 2.
        const float x = float(cell % 32) * 2.0f;
        const float z = float(cell / 32) * 2.0f;
        // Red runs from 128 to 255 and starts over every 128 cells, so it stays within its byte.
        const D3DCOLOR c = D3DCOLOR_XRGB(128 + cell % 128, 200, 128);
        // Both triangles run clockwise seen from above, where the camera is. That is the front
        // side under Direct3D's default culling, and the GL path is set to match.
        const TerrainVertex quad[6] = {{x, 0, z + 2, c, 0, 0}, {x + 2, 0, z + 2, c, 1, 0}, {x, 0, z, c, 0, 1},
                                       {x, 0, z, c, 0, 1},     {x + 2, 0, z + 2, c, 1, 0}, {x + 2, 0, z, c, 1, 1}};
        s.terrain.insert(s.terrain.end(), quad, quad + 6);
    }
    for (int j = 0; j < kMeshGrid; ++j) {
        for (int i = 0; i < kMeshGrid; ++i) {
            const float u = float(i) / (kMeshGrid - 1), v = float(j) / (kMeshGrid - 1);
            // An upright square, x from -2 to 2 and y from 0 to 4, with its normal along -z
            // towards the camera.
            s.mesh.push_back({u * 4 - 2, v * 4, 0, 0, 0, -1, u, v});
        }
    }
    for (int j = 0; j + 1 < kMeshGrid; ++j) {
        for (int i = 0; i + 1 < kMeshGrid; ++i) {
            // The corners of one grid square: for i = j = 0 they are a = 0, b = 1, c = 21, d = 22.
            // The triangles 21, 22, 0 and 0, 22, 1 are clockwise as the camera sees them.
            const uint16_t a = uint16_t(j * kMeshGrid + i), b = uint16_t(a + 1), c = uint16_t(a + kMeshGrid),
                           d = uint16_t(c + 1);
            const uint16_t tri[6] = {c, d, a, a, d, b};
            s.indices.insert(s.indices.end(), tri, tri + 6);
        }
    }
    for (int t = 0; t < 2; ++t) {
        s.texels[t].resize(64 * 64);
        // A checkerboard of 8 x 8 texel squares. i / 8 is 8 * row + column / 8, whose parity is
        // that of column / 8, and i / 512 is row / 8. Texel 8 gives 1 + 0, odd, so it is grey in
        // texture 0 and white in texture 1, which is the inverse.
        for (int i = 0; i < 64 * 64; ++i) s.texels[t][i] = ((i / 8 + i / 512) % 2 == t) ? 0xffffffff : 0xff808080;
    }
    const D3DXVECTOR3 eye(32, 30, -20), at(32, 0, 32), up(0, 1, 0);
    D3DXMatrixLookAtLH(&s.view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&s.projection, 3.14159265f / 4, float(kWidth) / kHeight, 1.0f, 200.0f);
    // The heights cycle through 0, 0.01 and 0.02, so consecutive draws never share a world matrix
    // while the terrain still looks flat.
    for (int i = 0; i < kTerrainDraws; ++i) D3DXMatrixTranslation(&s.terrainWorld[i], 0, float(i % 3) * 0.01f, 0);
    for (int i = 0; i < kMeshes; ++i) D3DXMatrixTranslation(&s.meshWorld[i], 12.0f + 12.0f * i, 0, 20);
    s.material.Diffuse = s.material.Ambient = {0.9f, 0.6f, 0.3f, 1.0f};
    return s;
}

// The two windows sit side by side, so that neither hides the other (run
// Xvfb with a screen at least 1700 pixels wide).
SDL_Window* MakeWindow(const char* title, int x)
{
    SDL_Window* window = SDL_CreateWindow(title, x, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (!window)
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
    return window;
}

// The device draws into windows made through our Win32 layer.
HWND MakeDeviceWindow(const char* title, int x)
{
    // The window class is registered on the first call only. If that fails the flag stays false,
    // no window is made, and a later call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "BENCH";
        registered = RegisterClassExA(&windowClass) != 0;
    }
    HWND window = registered ? CreateWindowExA(0, "BENCH", title, WS_OVERLAPPEDWINDOW, x, 0, kWidth, kHeight, nullptr,
                                               nullptr, GetModuleHandleA(nullptr), nullptr)
                             : nullptr;
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return nullptr;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

// Frames per second of the best of several blocks, and the heap allocations
// made in all of them. The machine is shared: the best block is the one least
// disturbed, and alternating the two paths block by block exposes both to
// the same disturbances.
// Frames per CPU second of the whole process count the work of both our code
// and the rasteriser's threads, and suffer less from other processes than
// the wall clock does.
struct Result {
    // The two rates keep the maximum over the blocks, so they must start at zero; the allocations
    // are a sum.
    double fps = 0;
    double cpuFps = 0;
    size_t allocations = 0;
};

// CPU seconds used so far by all threads of the process, user and system time together. Only
// differences between two calls are of interest.
double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs one block and merges it into the result, so repeated calls with the same Result accumulate.
// The frame is a template parameter rather than a std::function, whose own construction might
// allocate.
template <class Frame>
void TimeBlock(int frames, Result& result, Frame frame)
{
    const size_t before = g_allocations.load();
    const double cpuStart = ProcessSeconds();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuSeconds = ProcessSeconds() - cpuStart;
    // 40 frames in 0.5 s make 80 fps, which replaces the stored value only if it is higher.
    result.fps = std::max(result.fps, frames / seconds);
    result.cpuFps = std::max(result.cpuFps, frames / cpuSeconds);
    // Added up rather than reduced to the best block, so that one allocation in any block still
    // shows in the report.
    result.allocations += g_allocations.load() - before;
}

// ---- Through our device ---------------------------------------------------

IDirect3DDevice9* CreateDevice(IDirect3D9* d3d, HWND window)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kWidth;
    p.BackBufferHeight = kHeight;
    // The colour and 16-bit depth formats correspond to the GL path's renderbuffers, so both sides
    // fill the same amount of memory.
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    // Present must not wait for the vertical refresh, or the refresh rate would be measured
    // instead of the work. The GL path sets its swap interval to 0 for the same reason.
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* device = nullptr;
    // Prefers the hardware device and falls back to the reference one; null when neither can be
    // created.
    for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}) {
        if (SUCCEEDED(d3d->CreateDevice(0, type, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device)))
            return device;
    }
    return nullptr;
}

IDirect3DTexture9* DeviceTexture(IDirect3DDevice9* device, const std::vector<uint32_t>& texels)
{
    IDirect3DTexture9* texture = nullptr;
    // Zero levels asks for the full mipmap chain: 64, 32, 16, 8, 4, 2 and 1, seven levels in all.
    if (FAILED(device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        D3DLOCKED_RECT locked;
        texture->LockRect(level, &locked, nullptr, 0);
        const UINT size = 64 >> level;
        for (UINT y = 0; y < size; ++y) {
            // Each level takes every (1 << level)-th texel without averaging, as the GL path does,
            // so both sample the same images. At level 2, texel (3, 1) comes from (12, 4), index 4
            // * 64 + 12 = 268. The pitch is in bytes and may exceed the row's width, hence the
            // division by 4.
            for (UINT x = 0; x < size; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x] =
                    texels[(y << level) * 64 + (x << level)];
        }
        texture->UnlockRect(level);
    }
    return texture;
}

// Serves vertex and index buffers alike, since their Lock calls have the same form. Offset and
// size 0 lock the whole buffer, which must have been created with at least the size of the items.
template <class Buffer, class Item>
void Fill(Buffer* buffer, const std::vector<Item>& items)
{
    void* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, items.data(), items.size() * sizeof(Item));
    buffer->Unlock();
}

// Draws the scene through the Direct3D interfaces. Init must succeed before either frame method is
// called; the destructor releases what was created, also after Init stopped for want of a device.
class DevicePath {
public:
    bool Init(const SceneData& s)
    {
        // Only the address is kept; SceneFrame reads the materials and matrices through it.
        scene_ = &s;
        window_ = MakeDeviceWindow("device", 0);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        device_ = window_ && d3d_ ? CreateDevice(d3d_, window_) : nullptr;
        if (!device_) {
            std::fprintf(stderr, "no device\n");
            return false;
        }
        device_->CreateVertexBuffer(UINT(s.terrain.size() * sizeof(TerrainVertex)), D3DUSAGE_WRITEONLY, kTerrainFvf,
                                    D3DPOOL_MANAGED, &terrain_, nullptr);
        device_->CreateVertexBuffer(UINT(s.mesh.size() * sizeof(MeshVertex)), D3DUSAGE_WRITEONLY, kMeshFvf,
                                    D3DPOOL_MANAGED, &mesh_, nullptr);
        device_->CreateIndexBuffer(UINT(s.indices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                   &indices_, nullptr);
        Fill(terrain_, s.terrain);
        Fill(mesh_, s.mesh);
        Fill(indices_, s.indices);
        textures_[0] = DeviceTexture(device_, s.texels[0]);
        textures_[1] = DeviceTexture(device_, s.texels[1]);
        // Neither path adds a light, so lit surfaces get their colour from this white ambient
        // light times the material's ambient colour: 0.9, 0.6, 0.3.
        device_->SetRenderState(D3DRS_AMBIENT, 0xffffffff);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        // The camera stays fixed, so view and projection are set once and frames change only the
        // world matrix.
        device_->SetTransform(D3DTS_VIEW, &s.view);
        device_->SetTransform(D3DTS_PROJECTION, &s.projection);
        return true;
    }

    ~DevicePath()
    {
        if (device_) {
            // The device holds references to what is bound to it. Unbinding first lets the
            // releases below give up the resources before the device itself goes.
            device_->SetTexture(0, nullptr);
            device_->SetStreamSource(0, nullptr, 0, 0);
            device_->SetIndices(nullptr);
            textures_[0]->Release();
            textures_[1]->Release();
            indices_->Release();
            mesh_->Release();
            terrain_->Release();
            device_->Release();
        }
        if (d3d_)
            d3d_->Release();
        // Last, because the device presents into this window.
        if (window_)
            DestroyWindow(window_);
    }

    void ClearFrame()
    {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // Draws the meshes first, then the terrain, in the same order and with the same state changes
    // as GlPath::SceneFrame. A change to one has to be made in the other, or the comparison no
    // longer holds.
    void SceneFrame()
    {
        const SceneData& s = *scene_;
        IDirect3DDevice9* device = device_;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetMaterial(&s.material);
        device->SetTexture(0, textures_[0]);
        device->SetFVF(kMeshFvf);
        device->SetStreamSource(0, mesh_, 0, sizeof(MeshVertex));
        device->SetIndices(indices_);
        for (int m = 0; m < kMeshes; ++m) {
            device->SetTransform(D3DTS_WORLD, &s.meshWorld[m]);
            // The vertex range covers the whole buffer, 0 to 440. All the meshes share one set of
            // vertices and indices and differ only in their world matrix.
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kMeshVertices, 0, kMeshTriangles);
        }
        device->SetFVF(kTerrainFvf);
        device->SetStreamSource(0, terrain_, 0, sizeof(TerrainVertex));
        for (int i = 0; i < kTerrainDraws; ++i) {
            // Lighting switches every 64 draws: 0 to 63 unlit, 64 to 127 lit, 128 to 191 unlit,
            // 192 to 255 lit.
            if (i % 64 == 0)
                device->SetRenderState(D3DRS_LIGHTING, (i / 64) % 2 ? TRUE : FALSE);
            // Alternating textures make every terrain draw a texture change as well as a matrix
            // change.
            device->SetTexture(0, textures_[i % 2]);
            device->SetTransform(D3DTS_WORLD, &s.terrainWorld[i]);
            // The second argument is the first vertex, the third a count of triangles. Draw 10
            // starts at vertex 240 and draws 8 triangles; the last, 255, starts at 6120 and ends
            // exactly at 6144.
            device->DrawPrimitive(D3DPT_TRIANGLELIST, UINT(i * kCellsPerDraw * 6), kCellsPerDraw * 2);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    const SceneData* scene_ = nullptr;
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    // Owned COM references, filled by Init and released in the destructor.
    IDirect3DVertexBuffer9* terrain_ = nullptr;
    IDirect3DVertexBuffer9* mesh_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
    IDirect3DTexture9* textures_[2] = {};
};

// ---- The same in OpenGL directly -----------------------------------------

struct Gl {
    // Entry points newer than the GL functions that can be linked directly everywhere, so they are
    // looked up at run time. They are usable only after GlPath::Init has loaded them.
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
    PFNGLGENBUFFERSPROC GenBuffers;
    PFNGLBINDBUFFERPROC BindBuffer;
    PFNGLBUFFERDATAPROC BufferData;
};

template <class T>
void Load(T& f, const char* name)
{
    // The context must already exist, since the driver's functions are looked up for it. The cast
    // gives the untyped address the type of the pointer being filled.
    f = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

// Makes the same drawing calls on GL without the device in between. Init leaves the framebuffer
// object bound, and each frame method relies on that and restores it before returning.
class GlPath {
public:
    bool Init(const SceneData& s)
    {
        scene_ = &s;
        // Starts at x = 850, 50 pixels to the right of the device's window, and ends at 1650.
        window_ = MakeWindow("gl", kWidth + 50);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_) {
            std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
            return false;
        }
        // Applies to the current context, which creating the context has just set.
        SDL_GL_SetSwapInterval(0);
        Load(gl_.GenFramebuffers, "glGenFramebuffers");
        Load(gl_.BindFramebuffer, "glBindFramebuffer");
        Load(gl_.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
        Load(gl_.GenRenderbuffers, "glGenRenderbuffers");
        Load(gl_.BindRenderbuffer, "glBindRenderbuffer");
        Load(gl_.RenderbufferStorage, "glRenderbufferStorage");
        Load(gl_.BlitFramebuffer, "glBlitFramebuffer");
        Load(gl_.GenBuffers, "glGenBuffers");
        Load(gl_.BindBuffer, "glBindBuffer");
        Load(gl_.BufferData, "glBufferData");
        gl_.GenBuffers(3, buffers_);
        // Buffer 0 holds the mesh vertices, 1 the terrain vertices and 2 the mesh indices;
        // SceneFrame binds them by these numbers.
        gl_.BindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.mesh.size() * sizeof(MeshVertex)), s.mesh.data(), GL_STATIC_DRAW);
        gl_.BindBuffer(GL_ARRAY_BUFFER, buffers_[1]);
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.terrain.size() * sizeof(TerrainVertex)), s.terrain.data(),
                       GL_STATIC_DRAW);
        // While a buffer is bound, array pointers count as offsets into it, so client-side arrays
        // need the binding cleared.
        gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[2]);
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(s.indices.size() * 2), s.indices.data(), GL_STATIC_DRAW);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        GLuint rb[2] = {};
        gl_.GenFramebuffers(1, &fbo_);
        // Stays bound from here on, so the clears and draws of the frames go to it and not to the
        // window.
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
        gl_.GenRenderbuffers(2, rb);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, rb[0]);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, kWidth, kHeight);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, rb[1]);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);

        glGenTextures(2, textures_);
        for (int t = 0; t < 2; ++t) {
            glBindTexture(GL_TEXTURE_2D, textures_[t]);
            std::vector<uint32_t> level(64 * 64);
            // Halves the size down to 1; the next shift gives 0 and ends the loop after seven
            // levels. The one vector, sized for the largest level, serves them all.
            for (int l = 0, size = 64; size > 0; ++l, size >>= 1) {
                for (int y = 0; y < size; ++y) {
                    for (int x = 0; x < size; ++x) level[y * size + x] = s.texels[t][(y << l) * 64 + (x << l)];
                }
                // BGRA with the reversed packed type reads each 32-bit value as 0xAARRGGBB, the
                // layout of the device's A8R8G8B8 texture.
                glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                             level.data());
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal depth testing and clockwise front faces are Direct3D's defaults. GL's own
        // defaults differ, and with its counter-clockwise front faces culling would drop the
        // scene's triangles.
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        const GLfloat white[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
        // Converts Direct3D clip space to GL's. Depth becomes 2z - w, so the range 0 to w maps to
        // -w to w: 0 goes to -1, 0.5 to 0 and 1 to 1 after the division.
        D3DXMATRIX fix;
        D3DXMatrixIdentity(&fix);
        fix._33 = 2.0f;
        fix._43 = -1.0f;
        // Moves the picture half a pixel right and down, because Direct3D 9 puts pixel centres on
        // whole coordinates and GL on halves. The range -1 to 1 spans 800 pixels, so half a pixel
        // is 1 / 800.
        fix._41 = 1.0f / kWidth;
        fix._42 = -1.0f / kHeight;
        D3DXMATRIX projection;
        D3DXMatrixMultiply(&projection, &s.projection, &fix);
        glMatrixMode(GL_PROJECTION);
        // Needs no transpose: D3DX stores rows for row vectors and GL columns for column vectors,
        // which gives the same order in memory.
        glLoadMatrixf(&projection._11);
        // Must remain the current mode, as the frames load their matrices without selecting one.
        glMatrixMode(GL_MODELVIEW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        return true;
    }

    ~GlPath()
    {
        // Deleting the context also frees the textures, buffers and framebuffer created in it, so
        // they are not deleted singly. It goes before the window it belongs to.
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
    }

    // GL calls act on the thread's current context, so this has to precede the GL cases whenever
    // other code may have made another one current.
    void Activate() { SDL_GL_MakeCurrent(window_, context_); }

    // Clears the window's own buffer and swaps: the least any frame costs.
    void ClearFrame()
    {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }

    // Clears the framebuffer object left bound by the previous call. Compared with ClearFrame, the
    // extra time is the cost of the blit.
    void BlitClearFrame()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Show();
    }

    // The scene with client-side arrays, as the device draws it, or with the
    // vertices and indices in GL buffer objects.
    void SceneFrame(bool bufferObjects)
    {
        const SceneData& s = *scene_;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        // The address of r stands for the four consecutive floats r, g, b, a.
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &s.material.Diffuse.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &s.material.Ambient.r);
        glBindTexture(GL_TEXTURE_2D, textures_[0]);
        glEnableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1);
        // With a buffer object bound, GL takes the pointer arguments as byte offsets into it, so
        // the base is null; otherwise it is the array's address in our own memory.
        const MeshVertex* mv = bufferObjects ? nullptr : s.mesh.data();
        const uint16_t* indices = bufferObjects ? nullptr : s.indices.data();
        // Has to come before the pointer calls, because each of them records the array buffer
        // bound at that moment.
        gl_.BindBuffer(GL_ARRAY_BUFFER, bufferObjects ? buffers_[0] : 0);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, bufferObjects ? buffers_[2] : 0);
        glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &mv->x);
        glNormalPointer(GL_FLOAT, sizeof(MeshVertex), &mv->nx);
        glTexCoordPointer(2, GL_FLOAT, sizeof(MeshVertex), &mv->u);
        for (int m = 0; m < kMeshes; ++m) {
            D3DXMATRIX modelView;
            // World first, then view, in D3DX's row-vector order. GL has a single matrix for both,
            // so the product is made here for each draw.
            D3DXMatrixMultiply(&modelView, &s.meshWorld[m], &s.view);
            glLoadMatrixf(&modelView._11);
            glDrawElements(GL_TRIANGLES, kMeshTriangles * 3, GL_UNSIGNED_SHORT, indices);
        }
        // Terrain vertices have no normals. Left enabled, this array would still refer to the 441
        // mesh normals while the terrain draws run to vertex 6143.
        glDisableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        const TerrainVertex* tv = bufferObjects ? nullptr : s.terrain.data();
        gl_.BindBuffer(GL_ARRAY_BUFFER, bufferObjects ? buffers_[1] : 0);
        glVertexPointer(3, GL_FLOAT, sizeof(TerrainVertex), &tv->x);
        // A D3DCOLOR lies in memory as blue, green, red, alpha on a little-endian machine, which
        // is the order GL_BGRA selects.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(TerrainVertex), &tv->colour);
        glTexCoordPointer(2, GL_FLOAT, sizeof(TerrainVertex), &tv->u);
        for (int i = 0; i < kTerrainDraws; ++i) {
            // The same lighting bands as on the device, starting unlit.
            if (i % 64 == 0) {
                if ((i / 64) % 2)
                    glEnable(GL_LIGHTING);
                else
                    glDisable(GL_LIGHTING);
            }
            glBindTexture(GL_TEXTURE_2D, textures_[i % 2]);
            D3DXMATRIX modelView;
            D3DXMatrixMultiply(&modelView, &s.terrainWorld[i], &s.view);
            glLoadMatrixf(&modelView._11);
            // Counts vertices, 24 per draw, where DrawPrimitive counts triangles.
            glDrawArrays(GL_TRIANGLES, i * kCellsPerDraw * 6, kCellsPerDraw * 6);
        }
        gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        Show();
    }

private:
    // The 800 x 600 framebuffer object blitted to the window and swapped, as
    // the device presents.
    void Show()
    {
        // Reading and drawing are bound separately so that the blit can copy from the framebuffer
        // object to the window, which is framebuffer 0.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Equal rectangles copy pixel for pixel without scaling. Only colour is copied; the depth
        // is of no use to the window.
        gl_.BlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window_);
        // Sets the read and draw bindings together, ready for the next frame's clear.
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }

    const SceneData* scene_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Gl gl_{};
    GLuint fbo_ = 0;
    GLuint textures_[2] = {};
    GLuint buffers_[3] = {};
};

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number counts as 0 and is raised to 10, so each of the 5 blocks has at
    // least 2 frames.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    constexpr int kBlocks = 5;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    const SceneData scene = MakeScene();
    {
        // The inner scope destroys both paths, the device first, before SDL_Quit below. The scene
        // is declared outside it and so outlives them.
        GlPath gl;
        DevicePath device;
        if (!gl.Init(scene) || !device.Init(scene))
            return 1;
        // These names hide GL functions such as glClear within this scope; the calls inside the
        // classes above are unaffected.
        Result deviceClear, deviceScene, glClear, glBlitClear, glScene, glBufferScene, warmUp;
        for (int round = 0; round <= kBlocks; ++round) {
            // Round 0 warms both paths up and is not counted.
            const bool counted = round > 0;
            // The division rounds down: 203 frames give 5 blocks of 40, so 200 are timed.
            const int block = counted ? frames / kBlocks : 5;
            gl.Activate();
            TimeBlock(block, counted ? glClear : warmUp, [&] { gl.ClearFrame(); });
            TimeBlock(block, counted ? glBlitClear : warmUp, [&] { gl.BlitClearFrame(); });
            TimeBlock(block, counted ? glScene : warmUp, [&] { gl.SceneFrame(false); });
            TimeBlock(block, counted ? glBufferScene : warmUp, [&] { gl.SceneFrame(true); });
            TimeBlock(block, counted ? deviceClear : warmUp, [&] { device.ClearFrame(); });
            TimeBlock(block, counted ? deviceScene : warmUp, [&] { device.SceneFrame(); });
        }
        std::printf("driver %s, %d frames of %d x %d per case, best of %d blocks\n", SDL_GetCurrentVideoDriver(),
                    frames, kWidth, kHeight, kBlocks);
        // The ratio is device over GL, so 90 fps against 100 prints 0.900, and values above 1 mean
        // that the device was faster.
        const auto row = [](const char* name, const Result& device, const char* glName, const Result& gl) {
            std::printf(
                "%-14s device %8.1f fps (%8.1f per CPU s)   %-18s %8.1f fps (%8.1f per CPU s)   "
                "ratio %.3f (CPU %.3f)\n",
                name, device.fps, device.cpuFps, glName, gl.fps, gl.cpuFps, device.fps / gl.fps,
                device.cpuFps / gl.cpuFps);
        };
        row("clear+present", deviceClear, "GL clear+swap", glClear);
        // An empty name continues the case above: the same device result next to a second GL
        // variant.
        row("", deviceClear, "GL clear+blit+swap", glBlitClear);
        row("scene", deviceScene, "GL same calls", glScene);
        row("", deviceScene, "GL buffer objects", glBufferScene);
        // Totals over the counted blocks together, not per frame; the warm-up's allocations went
        // into a result that is not printed.
        std::printf("allocations during the device's frames: clear %zu, scene %zu\n", deviceClear.allocations,
                    deviceScene.allocations);
    }
    SDL_Quit();
    return 0;
}
