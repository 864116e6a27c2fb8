// The image backend of texture loading (d3dx9/texture/image_backend.h): PNG,
// JPEG and TGA through SDL2_image, converted to A8R8G8B8 by SDL.
#include "d3dx9/texture/image_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace {

bool Fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

// Converts an SDL surface to A8R8G8B8 pixels. The image has alpha when the
// surface has an alpha channel, a colour key or a translucent palette entry.
bool FromSurface(SDL_Surface* surface, platform::d3dx9::DecodedImage& image, std::string& error)
{
    if (!surface)
        return Fail(error, "image could not be decoded");
    bool hasAlpha = surface->format->Amask != 0 || SDL_HasColorKey(surface);
    if (const SDL_Palette* palette = surface->format->palette) {
        for (int i = 0; i < palette->ncolors; ++i) hasAlpha = hasAlpha || palette->colors[i].a != 255;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb)
        return Fail(error, "image could not be converted");
    image.width = uint32_t(argb->w);
    image.height = uint32_t(argb->h);
    image.pixels.resize(size_t(image.width) * image.height);
    const bool locked = SDL_MUSTLOCK(argb) ? SDL_LockSurface(argb) == 0 : true;
    if (locked) {
        for (uint32_t y = 0; y < image.height; ++y)
            std::memcpy(image.pixels.data() + size_t(y) * image.width,
                        static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch, size_t(image.width) * 4);
        if (SDL_MUSTLOCK(argb))
            SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    if (!locked)
        return Fail(error, "image could not be read");
    if (!hasAlpha)
        for (uint32_t& v : image.pixels) v |= 0xFF000000u;
    image.hasAlpha = hasAlpha;
    return true;
}

template <class Loader>
bool Load(const uint8_t* data, size_t size, Loader loader, platform::d3dx9::DecodedImage& image, std::string& error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return Fail(error, "image could not be opened");
    SDL_Surface* surface = loader(rw);
    SDL_RWclose(rw);
    return FromSurface(surface, image, error);
}

}  // namespace

namespace platform::d3dx9 {

bool DecodeWithBackend(BackendImageFormat format, const uint8_t* data, size_t size, DecodedImage& image,
                       std::string& error)
{
    switch (format) {
        case BackendImageFormat::kPng:
            return Load(data, size, IMG_LoadPNG_RW, image, error);
        case BackendImageFormat::kJpeg:
            return Load(data, size, IMG_LoadJPG_RW, image, error);
        case BackendImageFormat::kTga:
            return Load(
                data, size, [](SDL_RWops* rw) { return IMG_LoadTGA_RW(rw); }, image, error);
    }
    return Fail(error, "image format not supported");
}

}  // namespace platform::d3dx9
