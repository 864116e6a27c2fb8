// The predefined keyboard and mouse data formats and the identifiers of the
// system devices and interfaces, with their published values.
#include "dinput8/data_formats.h"

#include <windows.h>

#include <cstddef>

const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID IID_IDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const IID IID_IDirectInputDevice8A = {0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};
// Only the addresses of these matter.
const GUID DirectInputPredefinedProperties[DIPROP_PREDEFINED_COUNT] = {};

namespace {

const GUID kXAxis = {0xA36D02E0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID kYAxis = {0xA36D02E1, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID kZAxis = {0xA36D02E2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID kKey = {0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Object type flags of the format entries.
constexpr DWORD kAxis = 0x00000003;
constexpr DWORD kButton = 0x0000000C;
constexpr DWORD kAnyInstance = 0x00FFFF00;
constexpr DWORD kOptional = 0x80000000;
constexpr DWORD kAspectPosition = 0x00000100;
constexpr DWORD MakeInstance(DWORD n)
{
    return n << 8;
}

struct KeyboardObjects {
    DIOBJECTDATAFORMAT entries[256];
    KeyboardObjects()
    {
        for (DWORD i = 0; i < 256; ++i)
            entries[i] = DIOBJECTDATAFORMAT{&kKey, i, kButton | MakeInstance(i) | kOptional, 0};
    }
};
KeyboardObjects keyboardObjects;

#define VALDRUNE_MOUSE_AXES                                                                                        \
    {&kXAxis, 0, kAxis | kAnyInstance, kAspectPosition}, {&kYAxis, 4, kAxis | kAnyInstance, kAspectPosition},      \
        {&kZAxis, 8, kAxis | kAnyInstance | kOptional, kAspectPosition}, {nullptr, 12, kButton | kAnyInstance, 0}, \
        {nullptr, 13, kButton | kAnyInstance, 0}, {nullptr, 14, kButton | kAnyInstance | kOptional, 0},            \
    {                                                                                                              \
        nullptr, 15, kButton | kAnyInstance | kOptional, 0                                                         \
    }

DIOBJECTDATAFORMAT mouseObjects[] = {VALDRUNE_MOUSE_AXES};
DIOBJECTDATAFORMAT mouse2Objects[] = {
    VALDRUNE_MOUSE_AXES,
    {nullptr, 16, kButton | kAnyInstance | kOptional, 0},
    {nullptr, 17, kButton | kAnyInstance | kOptional, 0},
    {nullptr, 18, kButton | kAnyInstance | kOptional, 0},
    {nullptr, 19, kButton | kAnyInstance | kOptional, 0},
};
#undef VALDRUNE_MOUSE_AXES

bool SameObjects(const DIDATAFORMAT& a, const DIDATAFORMAT& b)
{
    if (a.dwSize != b.dwSize || a.dwObjSize != b.dwObjSize || a.dwFlags != b.dwFlags || a.dwDataSize != b.dwDataSize ||
        a.dwNumObjs != b.dwNumObjs || !a.rgodf)
        return false;
    for (DWORD i = 0; i < a.dwNumObjs; ++i) {
        if (a.rgodf[i].dwOfs != b.rgodf[i].dwOfs || a.rgodf[i].dwType != b.rgodf[i].dwType)
            return false;
    }
    return true;
}

}  // namespace

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT),   sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 256, 256,
                                     keyboardObjects.entries};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT),
                                  sizeof(DIOBJECTDATAFORMAT),
                                  DIDF_RELAXIS,
                                  sizeof(DIMOUSESTATE),
                                  sizeof(mouseObjects) / sizeof(mouseObjects[0]),
                                  mouseObjects};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT),
                                   sizeof(DIOBJECTDATAFORMAT),
                                   DIDF_RELAXIS,
                                   sizeof(DIMOUSESTATE2),
                                   sizeof(mouse2Objects) / sizeof(mouse2Objects[0]),
                                   mouse2Objects};

namespace platform::dinput8 {

DataFormat RecogniseDataFormat(LPCDIDATAFORMAT format)
{
    if (!format)
        return DataFormat::None;
    static const struct {
        const DIDATAFORMAT* format;
        DataFormat kind;
    } kKnown[] = {
        {&c_dfDIKeyboard, DataFormat::Keyboard},
        {&c_dfDIMouse, DataFormat::Mouse},
        {&c_dfDIMouse2, DataFormat::Mouse2},
    };
    for (const auto& known : kKnown) {
        if (format == known.format || SameObjects(*format, *known.format))
            return known.kind;
    }
    return DataFormat::None;
}

DWORD DataFormatSize(DataFormat format)
{
    switch (format) {
        case DataFormat::Keyboard:
            return 256;
        case DataFormat::Mouse:
            return sizeof(DIMOUSESTATE);
        case DataFormat::Mouse2:
            return sizeof(DIMOUSESTATE2);
        case DataFormat::None:
            break;
    }
    return 0;
}

}  // namespace platform::dinput8
