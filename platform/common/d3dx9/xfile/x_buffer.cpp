#include "x_buffer.h"

#include <new>

namespace platform::xfile {

XBuffer::XBuffer(size_t size) : data_(new unsigned char[size ? size : 1]()), size_(size) {}

XBuffer::~XBuffer()
{
    delete[] data_;
}

LPVOID STDMETHODCALLTYPE XBuffer::GetBufferPointer()
{
    return data_;
}

DWORD STDMETHODCALLTYPE XBuffer::GetBufferSize()
{
    return DWORD(size_);
}

}  // namespace platform::xfile

HRESULT WINAPI D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer)
{
    if (!ppBuffer)
        return D3DERR_INVALIDCALL;
    *ppBuffer = nullptr;
    try {
        *ppBuffer = new platform::xfile::XBuffer(NumBytes);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
