// What the game passes to CreateDevice (app/app.cpp, App::InitDevice), checked
// against what the hooked Direct3D recorded.
#pragma once

#include "hooked_direct3d.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace apploop {

// True when `creation` asks for the default adapter, `type` and `behaviour`
// on `window`, with the present parameters the game sets: an 800 × 600
// X8R8G8B8 windowed back buffer, discarded on present, a D16 depth buffer and
// no wait for the vertical retrace. Lists every field that differs.
inline ::testing::AssertionResult IsGameDeviceCreation(const DeviceCreation& creation, D3DDEVTYPE type, DWORD behaviour,
                                                       HWND window)
{
    if (!creation.hasParameters)
        return ::testing::AssertionFailure() << "no present parameters";
    const D3DPRESENT_PARAMETERS& p = creation.parameters;
    const struct {
        const char* name;
        uint64_t actual;
        uint64_t expected;
    } kFields[] = {
        {"adapter", creation.adapter, D3DADAPTER_DEFAULT},
        {"device type", uint64_t(creation.type), uint64_t(type)},
        {"focus window", uint64_t(uintptr_t(creation.focusWindow)), uint64_t(uintptr_t(window))},
        {"behaviour flags", creation.behaviour, behaviour},
        {"BackBufferWidth", p.BackBufferWidth, 800},
        {"BackBufferHeight", p.BackBufferHeight, 600},
        {"BackBufferFormat", uint64_t(p.BackBufferFormat), uint64_t(D3DFMT_X8R8G8B8)},
        {"BackBufferCount", p.BackBufferCount, 1},
        {"MultiSampleType", uint64_t(p.MultiSampleType), uint64_t(D3DMULTISAMPLE_NONE)},
        {"MultiSampleQuality", p.MultiSampleQuality, 0},
        {"SwapEffect", uint64_t(p.SwapEffect), uint64_t(D3DSWAPEFFECT_DISCARD)},
        {"hDeviceWindow", uint64_t(uintptr_t(p.hDeviceWindow)), uint64_t(uintptr_t(window))},
        {"Windowed", uint64_t(p.Windowed), uint64_t(TRUE)},
        {"EnableAutoDepthStencil", uint64_t(p.EnableAutoDepthStencil), uint64_t(TRUE)},
        {"AutoDepthStencilFormat", uint64_t(p.AutoDepthStencilFormat), uint64_t(D3DFMT_D16)},
        {"Flags", p.Flags, 0},
        {"FullScreen_RefreshRateInHz", p.FullScreen_RefreshRateInHz, 0},
        {"PresentationInterval", p.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE},
    };
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool same = true;
    for (const auto& field : kFields) {
        if (field.actual == field.expected)
            continue;
        if (same)
            result = ::testing::AssertionFailure();
        same = false;
        result << field.name << " is " << field.actual << ", expected " << field.expected << "; ";
    }
    return result;
}

}  // namespace apploop
