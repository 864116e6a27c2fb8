// The states a Direct3D 9 device starts with, and returns to at each Reset:
// every render state with its published initial value, the sampler states
// and the texture-stage states. Our Linux device and the recording device
// both start from these.
#pragma once

#include <d3d9.h>

#include <array>

namespace platform::d3d9 {

// How many of each kind of state there are, by number: render states below
// 256, 14 sampler states for each of 16 samplers, 33 texture-stage states for
// each of 8 stages. Some numbers name no state.
constexpr DWORD kRenderStateCount = 256;
constexpr DWORD kSamplerCount = 16;
constexpr DWORD kSamplerStateCount = 14;
constexpr DWORD kStageCount = 8;
constexpr DWORD kStageStateCount = 33;

using RenderStates = std::array<DWORD, kRenderStateCount>;
using SamplerStates = std::array<DWORD, kSamplerStateCount>;
using StageStates = std::array<DWORD, kStageStateCount>;

// Whether the number names a render state of the published headers.
bool IsKnownRenderState(DWORD state);

// The initial value of a render state on a device with (or without) an
// automatic depth buffer; 0 for a number that names no state.
DWORD DefaultRenderState(DWORD state, bool depthBuffer);

// Every render state's initial value, by number.
RenderStates DefaultRenderStates(bool depthBuffer);
// Every sampler state's initial value, the same for each sampler.
SamplerStates DefaultSamplerStates();
// Every texture-stage state's initial value for stage `stage` (0 to 7).
StageStates DefaultStageStates(DWORD stage);

}  // namespace platform::d3d9
