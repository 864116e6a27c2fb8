// The image backend of texture loading on Windows (image_backend.h): PNG,
// JPEG and TGA through the Windows Imaging Component, converted by it to
// 32-bit BGRA, which is A8R8G8B8 in memory. Windows has no TGA codec of its
// own; without one installed, a TGA file fails with a reason that says so.
#include "d3dx9/texture/image_backend.h"

#include <objbase.h>
#include <wincodec.h>

namespace {

bool Fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

// Holds one reference to a COM object.
template <class T>
class Ref {
public:
    Ref() = default;
    ~Ref()
    {
        if (p_)
            p_->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

// COM for the calling thread, for as long as this lives. A thread that has
// COM already in another mode keeps it; WIC works in either.
class ComScope {
public:
    ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope()
    {
        if (initialised_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

bool IsIndexed(const WICPixelFormatGUID& format)
{
    return IsEqualGUID(format, GUID_WICPixelFormat1bppIndexed) || IsEqualGUID(format, GUID_WICPixelFormat2bppIndexed) ||
           IsEqualGUID(format, GUID_WICPixelFormat4bppIndexed) || IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed);
}

// Whether the frame as stored has alpha: an alpha channel, or a palette
// with a translucent entry.
bool FrameHasAlpha(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame)
{
    WICPixelFormatGUID format;
    if (FAILED(frame->GetPixelFormat(&format)))
        return false;
    if (IsIndexed(format)) {
        Ref<IWICPalette> palette;
        BOOL alpha = FALSE;
        return SUCCEEDED(factory->CreatePalette(palette.Out())) && SUCCEEDED(frame->CopyPalette(palette.Get())) &&
               SUCCEEDED(palette->HasAlpha(&alpha)) && alpha;
    }
    Ref<IWICComponentInfo> info;
    Ref<IWICPixelFormatInfo2> formatInfo;
    BOOL alpha = FALSE;
    return SUCCEEDED(factory->CreateComponentInfo(format, info.Out())) &&
           SUCCEEDED(info->QueryInterface(IID_IWICPixelFormatInfo2, reinterpret_cast<void**>(formatInfo.Out()))) &&
           SUCCEEDED(formatInfo->SupportsTransparency(&alpha)) && alpha;
}

}  // namespace

namespace platform::d3dx9 {

bool DecodeWithBackend(BackendImageFormat format, const uint8_t* data, size_t size, DecodedImage& image,
                       std::string& error)
{
    if (size > MAXDWORD)
        return Fail(error, "image could not be opened");
    ComScope com;
    Ref<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.Out()))))
        return Fail(error, "the Windows Imaging Component is not available");
    Ref<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size))))
        return Fail(error, "image could not be opened");

    Ref<IWICBitmapDecoder> decoder;
    const HRESULT found =
        factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out());
    if (found == WINCODEC_ERR_COMPONENTNOTFOUND)
        return Fail(error, format == BackendImageFormat::kTga ? "no TGA decoder is installed on this system"
                                                              : "no decoder for this image on this system");
    if (FAILED(found))
        return Fail(error, "image could not be decoded");
    // What the checked header said the file is, the decoder found must be.
    GUID container;
    if (FAILED(decoder->GetContainerFormat(&container)))
        return Fail(error, "image could not be decoded");
    if ((format == BackendImageFormat::kPng && !IsEqualGUID(container, GUID_ContainerFormatPng)) ||
        (format == BackendImageFormat::kJpeg && !IsEqualGUID(container, GUID_ContainerFormatJpeg)))
        return Fail(error, "image could not be decoded");

    Ref<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetSize(&width, &height)) || width == 0 ||
        height == 0)
        return Fail(error, "image could not be decoded");
    const bool hasAlpha = FrameHasAlpha(factory.Get(), frame.Get());

    Ref<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return Fail(error, "image could not be converted");
    const uint64_t bytes = uint64_t(width) * height * 4;
    if (bytes > MAXDWORD / 2)
        return Fail(error, "image could not be converted");
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * height, 0);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(bytes), reinterpret_cast<BYTE*>(image.pixels.data()))))
        return Fail(error, "image could not be decoded");
    if (!hasAlpha)
        for (uint32_t& v : image.pixels) v |= 0xFF000000u;
    image.hasAlpha = hasAlpha;
    return true;
}

}  // namespace platform::d3dx9
