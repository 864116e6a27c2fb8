// Runs the game with a fixed seed and no input and writes one frame, as the
// device drew it, to a 24-bit BMP file; then the game is asked to quit. The
// game moves by frames, never by the clock, so a seed and a frame number
// name one picture: two builds can be compared pixel by pixel.
//   framegrab SEED FRAME OUT.bmp
// Run from a folder holding the game's data/. Exit status: 0 once the frame
// was written; 1 when the game ended first or the frame could not be read or
// written (one line on stderr says why); 2 for bad arguments.
#include "app/app.h"
#include "crt/seed_hook.h"
#include "extras/layer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

unsigned g_seed = 0;
unsigned long long g_frame = 0;
std::string g_output;
bool g_written = false;

unsigned FixedSeed(unsigned)
{
    return g_seed;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The device's back buffer as a bottom-up 24-bit BMP; empty with `why` set
// on failure.
std::vector<uint8_t> BackBufferBmp(IDirect3DDevice9* device, std::string& why)
{
    std::vector<uint8_t> bmp;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        why = "no back buffer";
        return bmp;
    }
    D3DSURFACE_DESC desc;
    IDirect3DSurface9* copy = nullptr;
    if (FAILED(back->GetDesc(&desc)) || (desc.Format != D3DFMT_X8R8G8B8 && desc.Format != D3DFMT_A8R8G8B8) ||
        FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr)) ||
        FAILED(device->GetRenderTargetData(back, copy))) {
        why = "the back buffer could not be copied";
        back->Release();
        if (copy)
            copy->Release();
        return bmp;
    }
    back->Release();
    D3DLOCKED_RECT locked;
    if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        why = "the copy could not be locked";
        copy->Release();
        return bmp;
    }
    const uint32_t rowBytes = (desc.Width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * desc.Height;
    bmp.push_back('B');
    bmp.push_back('M');
    PutLe(bmp, 54 + pixelBytes, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 54, 4);
    PutLe(bmp, 40, 4);
    PutLe(bmp, desc.Width, 4);
    PutLe(bmp, desc.Height, 4);
    PutLe(bmp, 1, 2);
    PutLe(bmp, 24, 2);
    for (int i = 0; i < 6; ++i) PutLe(bmp, 0, 4);
    for (uint32_t y = desc.Height; y-- > 0;) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
        for (uint32_t x = 0; x < desc.Width; ++x) {
            bmp.push_back(row[4 * x]);
            bmp.push_back(row[4 * x + 1]);
            bmp.push_back(row[4 * x + 2]);
        }
        for (uint32_t pad = desc.Width * 3; pad < rowBytes; ++pad) bmp.push_back(0);
    }
    copy->UnlockRect();
    copy->Release();
    return bmp;
}

void Grab(IDirect3DDevice9* device, unsigned long long frame)
{
    if (frame != g_frame || g_written)
        return;
    std::string why;
    const std::vector<uint8_t> bmp = BackBufferBmp(device, why);
    if (!bmp.empty()) {
        if (FILE* out = std::fopen(g_output.c_str(), "wb")) {
            const bool ok = std::fwrite(bmp.data(), 1, bmp.size(), out) == bmp.size();
            g_written = std::fclose(out) == 0 && ok;
        }
        if (!g_written)
            why = "cannot write " + g_output;
    }
    if (!g_written)
        std::fprintf(stderr, "framegrab: frame %llu: %s\n", frame, why.c_str());
    PostQuitMessage(0);
}

bool ParseNumber(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0';
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int showCommand)
{
    unsigned long long seed = 0;
    if (__argc != 4 || !ParseNumber(__argv[1], seed) || seed > 0xFFFFFFFFull || !ParseNumber(__argv[2], g_frame) ||
        g_frame == 0) {
        std::fprintf(stderr, "usage: framegrab SEED FRAME OUT.bmp (FRAME from 1)\n");
        return 2;
    }
    g_seed = unsigned(seed);
    g_output = __argv[3];
    platform::crt::SetSeedHook(FixedSeed);
    platform::extras::SetPresentHook(Grab);
    char commandLine[] = "";
    App app;
    app.Run(instance, previousInstance, commandLine, showCommand);
    if (!g_written) {
        std::fprintf(stderr, "framegrab: the game ended before frame %llu was written\n", g_frame);
        return 1;
    }
    return 0;
}
