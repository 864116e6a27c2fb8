// The draw calls. Each is checked against the bound buffers so that no draw
// reads outside them: a range or an index that leaves the vertex data fails
// with D3DERR_INVALIDCALL instead of being drawn.
#include "d3d9/device.h"

#include "d3d9/index_buffer.h"
#include "d3d9/vertex_buffer.h"
#include "log/log.h"

#include <cstring>

namespace platform::d3d9 {
namespace {

// Number of whole vertices of `vertexSize` bytes, `stride` apart, that fit in
// `bytes` bytes.
uint64_t VerticesThatFit(uint64_t bytes, UINT stride, UINT vertexSize)
{
    if (bytes < vertexSize)
        return 0;
    return (bytes - vertexSize) / stride + 1;
}

UINT IndexAt(const void* indices, bool index32, uint64_t i)
{
    if (index32) {
        uint32_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(indices) + 4 * i, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(indices) + 2 * i, 2);
    return v;
}

// Whether every index plus `base` names one of `vertexCount` vertices.
bool IndicesInRange(const void* indices, bool index32, uint64_t count, int64_t base, uint64_t vertexCount)
{
    for (uint64_t i = 0; i < count; ++i) {
        const int64_t v = int64_t(IndexAt(indices, index32, i)) + base;
        if (v < 0 || uint64_t(v) >= vertexCount)
            return false;
    }
    return true;
}

}  // namespace

HRESULT Device::CheckDrawable(D3DPRIMITIVETYPE type, FvfLayout* layout) const
{
    if (!inScene_ || type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN)
        return D3DERR_INVALIDCALL;
    if (state_.fvf == layoutFvf_ && layout_.valid) {
        *layout = layout_;
        return D3D_OK;
    }
    *layout = DescribeFvf(state_.fvf);
    if (layout->blended) {
        static std::atomic<bool> once{false};
        LogOnce(once, "vertex blend weights are skipped; vertices use the world matrix alone");
    }
    return layout->valid ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::Submit(D3DPRIMITIVETYPE type, const FvfLayout& layout, const uint8_t* vertices, UINT stride, UINT count,
                       const void* indices, bool index32)
{
    if (state_.fvf != layoutFvf_ || !layout_.valid) {
        layoutFvf_ = state_.fvf;
        layout_ = layout;
    }
    if (lost_)
        return D3D_OK;
    DrawRequest request;
    request.type = type;
    request.layout = &layout_;
    request.vertices = vertices;
    request.stride = stride;
    request.count = count;
    request.indices = indices;
    request.index32 = index32;
    renderer_->Draw(state_, request);
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    FvfLayout layout;
    HRESULT hr = CheckDrawable(type, &layout);
    if (FAILED(hr))
        return hr;
    const VertexBuffer* stream = state_.stream;
    const UINT stride = state_.streamStride;
    if (!stream || stride == 0)
        return D3DERR_INVALIDCALL;
    const uint64_t count = ElementsForPrimitives(type, primitiveCount);
    if (primitiveCount == 0)
        return D3D_OK;
    if (state_.streamOffset > stream->Size())
        return D3DERR_INVALIDCALL;
    const uint64_t available = VerticesThatFit(stream->Size() - state_.streamOffset, stride, layout.size);
    if (uint64_t(startVertex) + count > available)
        return D3DERR_INVALIDCALL;
    const uint8_t* first = stream->Data() + state_.streamOffset + uint64_t(startVertex) * stride;
    return Submit(type, layout, first, stride, UINT(count), nullptr, false);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount)
{
    FvfLayout layout;
    HRESULT hr = CheckDrawable(type, &layout);
    if (FAILED(hr))
        return hr;
    const VertexBuffer* stream = state_.stream;
    const IndexBuffer* indices = state_.indices;
    const UINT stride = state_.streamStride;
    if (!stream || !indices || stride == 0)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0)
        return D3D_OK;
    const uint64_t count = ElementsForPrimitives(type, primitiveCount);
    if (uint64_t(startIndex) + count > indices->IndexCount() || state_.streamOffset > stream->Size())
        return D3DERR_INVALIDCALL;
    const uint64_t available = VerticesThatFit(stream->Size() - state_.streamOffset, stride, layout.size);
    const bool index32 = indices->Is32Bit();
    const uint8_t* indexData = indices->Data() + uint64_t(startIndex) * (index32 ? 4 : 2);
    const bool quick =
        indices->MaxIndexKnown() && baseVertexIndex >= 0 && uint64_t(baseVertexIndex) + indices->MaxIndex() < available;
    if (!quick && !IndicesInRange(indexData, index32, count, baseVertexIndex, available))
        return D3DERR_INVALIDCALL;
    // The vertex that index 0 refers to; with a negative base it lies before the
    // buffer, but no index that reaches outside the buffer got past the check.
    const uintptr_t base = reinterpret_cast<uintptr_t>(stream->Data() + state_.streamOffset) +
                           uintptr_t(intptr_t(baseVertexIndex) * intptr_t(stride));
    return Submit(type, layout, reinterpret_cast<const uint8_t*>(base), stride, UINT(count), indexData, index32);
}

// As in Direct3D, the user-pointer draws leave stream 0 unbound afterwards (and
// the indexed one the index buffer too).
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    FvfLayout layout;
    HRESULT hr = CheckDrawable(type, &layout);
    if (FAILED(hr))
        return hr;
    if (!vertices || stride == 0)
        return D3DERR_INVALIDCALL;
    if (primitiveCount > 0) {
        const uint64_t count = ElementsForPrimitives(type, primitiveCount);
        if (count > 0xffffffu)
            return D3DERR_INVALIDCALL;
        hr = Submit(type, layout, static_cast<const uint8_t*>(vertices), stride, UINT(count), nullptr, false);
    }
    SetStreamSource(0, nullptr, 0, 0);
    return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT primitiveCount,
                                       const void* indexData, D3DFORMAT indexFormat, const void* vertices, UINT stride)
{
    FvfLayout layout;
    HRESULT hr = CheckDrawable(type, &layout);
    if (FAILED(hr))
        return hr;
    if (!indexData || !vertices || stride == 0 || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    if (primitiveCount > 0) {
        const uint64_t count = ElementsForPrimitives(type, primitiveCount);
        const bool index32 = indexFormat == D3DFMT_INDEX32;
        // Only the indexed vertices are known to exist: minIndex .. minIndex + numVertices - 1.
        if (count > 0xffffffu || !IndicesInRange(indexData, index32, count, -int64_t(minIndex), numVertices))
            return D3DERR_INVALIDCALL;
        hr = Submit(type, layout, static_cast<const uint8_t*>(vertices), stride, UINT(count), indexData, index32);
    }
    SetStreamSource(0, nullptr, 0, 0);
    SetIndices(nullptr);
    return hr;
}

}  // namespace platform::d3d9
