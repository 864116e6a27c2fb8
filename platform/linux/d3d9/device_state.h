// The state a device keeps between calls: render, sampler and stage states,
// transforms, material, viewport and bindings, with dirty flags that tell the
// renderer which groups to apply again before the next draw.
#pragma once

#include "interfaces/default_state.h"

#include <d3d9.h>

#include <array>
#include <cstdint>

namespace platform::d3d9 {

class Texture;
class VertexBuffer;
class IndexBuffer;

enum Dirty : uint32_t {
    kDirtyTransforms = 1u << 0,
    kDirtyViewport = 1u << 1,
    kDirtyMaterial = 1u << 2,
    kDirtyDepth = 1u << 3,
    kDirtyCull = 1u << 4,
    kDirtyBlend = 1u << 5,
    kDirtyAlphaTest = 1u << 6,
    kDirtyLighting = 1u << 7,
    kDirtyRaster = 1u << 8,
    kDirtyTexture = 1u << 9,
    kDirtySampler = 1u << 10,
    kDirtyStage = 1u << 11,
    kDirtyAll = 0xffffffffu,
};

constexpr DWORD kWorldMatrixCount = 256;

struct DeviceState {
    RenderStates renderStates{};
    std::array<SamplerStates, kSamplerCount> samplerStates{};
    std::array<StageStates, kStageCount> stageStates{};
    D3DMATRIX view{};
    D3DMATRIX projection{};
    std::array<D3DMATRIX, kStageCount> textureTransforms{};
    std::array<D3DMATRIX, kWorldMatrixCount> world{};
    D3DVIEWPORT9 viewport{};
    D3DMATERIAL9 material{};
    DWORD fvf = 0;
    std::array<Texture*, kStageCount> textures{};
    VertexBuffer* stream = nullptr;
    UINT streamOffset = 0;
    UINT streamStride = 0;
    IndexBuffer* indices = nullptr;
    uint32_t dirty = kDirtyAll;

    // The values a freshly created or reset device starts with
    // (interfaces/default_state.h); bindings are left to the caller, which
    // holds their references.
    void SetDefaults(bool depthBuffer, UINT width, UINT height);
};

// Which dirty group a render state feeds (0 for states that are only stored).
uint32_t DirtyGroupOfRenderState(DWORD state);

// Storage slot of a transform, or -1 for an unknown transform type.
D3DMATRIX* TransformSlot(DeviceState& state, D3DTRANSFORMSTATETYPE type);

D3DMATRIX IdentityMatrix();

inline float DwordToFloat(DWORD value)
{
    float f;
    static_assert(sizeof f == sizeof value, "float is 32 bits");
    __builtin_memcpy(&f, &value, sizeof f);
    return f;
}

inline DWORD FloatToDword(float value)
{
    DWORD d;
    __builtin_memcpy(&d, &value, sizeof d);
    return d;
}

}  // namespace platform::d3d9
