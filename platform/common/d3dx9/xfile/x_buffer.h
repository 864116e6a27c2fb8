// ID3DXBuffer over a block of heap memory.
#pragma once

#include "com/com_object.h"

#include <d3dx9.h>

#include <cstddef>

namespace platform::xfile {

class XBuffer final : public platform::com::Object<ID3DXBuffer> {
public:
    // Zero-filled; throws std::bad_alloc like operator new.
    explicit XBuffer(size_t size);
    LPVOID STDMETHODCALLTYPE GetBufferPointer() override;
    DWORD STDMETHODCALLTYPE GetBufferSize() override;

private:
    ~XBuffer() override;
    // None: no identifiers are published for the D3DX objects here.
    bool Implements(REFIID) override { return false; }

    unsigned char* data_;
    size_t size_;
};

}  // namespace platform::xfile
