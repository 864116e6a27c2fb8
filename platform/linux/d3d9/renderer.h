// What a device needs from whatever draws for it. The device validates every
// call and keeps the state; a renderer only turns valid requests into pixels.
#pragma once

#include "d3d9/device_state.h"
#include "interfaces/fvf_layout.h"

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::d3d9 {

class Texture;

// One validated draw. Vertex and index pointers stay valid for the call.
struct DrawRequest {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    const FvfLayout* layout = nullptr;
    const uint8_t* vertices = nullptr;  // the vertex that index 0 (or the first vertex) refers to
    UINT stride = 0;
    UINT count = 0;  // vertices, or indices when `indices` is set
    const void* indices = nullptr;
    bool index32 = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // (Re)creates the back buffer and, when asked, its 16-bit depth buffer.
    virtual HRESULT CreateBackBuffer(UINT width, UINT height, D3DFORMAT format, bool depthBuffer) = 0;
    virtual void SetPresentationInterval(UINT interval) = 0;
    // Rectangles are already clipped to the viewport; none means the viewport.
    virtual void Clear(DeviceState& state, const D3DRECT* rects, DWORD count, DWORD flags, D3DCOLOR color, float z) = 0;
    virtual void Draw(DeviceState& state, const DrawRequest& request) = 0;
    // Copies the back buffer (or its `source` part) scaled onto the window's
    // client area (or its `dest` part) and shows it.
    virtual HRESULT Present(const RECT* source, const RECT* dest) = 0;

    // The client area of the window presented to; false without a window.
    virtual bool ClientSize(UINT& width, UINT& height) const = 0;

    virtual UINT MaxTextureSize() const = 0;
    virtual void CreateTexture(Texture& texture) = 0;
    virtual void UploadTextureLevel(Texture& texture, UINT level) = 0;
    virtual void DestroyTexture(Texture& texture) = 0;

    // The back buffer as D3DCOLOR values, top row first; false when nothing is
    // drawn (a device without a renderer of pixels).
    virtual bool ReadBackBuffer(std::vector<uint32_t>& pixels, UINT& width, UINT& height) = 0;

    // What draws, in a few words ("core (4.5 (Core Profile) Mesa ...)"); ""
    // for a renderer that draws nothing.
    virtual std::string Describe() const { return ""; }
};

}  // namespace platform::d3d9
