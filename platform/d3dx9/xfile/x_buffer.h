// ID3DXBuffer over a block of heap memory.
#pragma once

#include <d3dx9.h>

#include <cstddef>

namespace xfile {

class XBuffer final : public ID3DXBuffer {
public:
    // Zero-filled; throws std::bad_alloc like operator new.
    explicit XBuffer(size_t size);
    XBuffer(const XBuffer&) = delete;
    XBuffer& operator=(const XBuffer&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    LPVOID STDMETHODCALLTYPE GetBufferPointer() override;
    DWORD STDMETHODCALLTYPE GetBufferSize() override;

private:
    ~XBuffer();

    ULONG refs_ = 1;
    unsigned char* data_;
    size_t size_;
};

}  // namespace xfile
