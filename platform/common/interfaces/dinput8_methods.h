// The methods of IDirectInput8A and IDirectInputDevice8A after IUnknown's,
// with their published parameter lists, as X-macro tables in the form of
// direct3d9_methods.h: M(return type, name, (parameters), (names)), FORWARD
// for the methods handed on, OWN for the layer's own.
#pragma once

#define VALDRUNE_IDIRECTINPUT8A_METHODS(FORWARD, OWN)                                                                  \
    OWN(HRESULT, CreateDevice, (REFGUID guid, LPDIRECTINPUTDEVICE8A * device, LPUNKNOWN outer), (guid, device, outer)) \
    FORWARD(HRESULT, EnumDevices, (DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags),  \
            (deviceType, callback, context, flags))                                                                    \
    FORWARD(HRESULT, GetDeviceStatus, (REFGUID instance), (instance))                                                  \
    FORWARD(HRESULT, RunControlPanel, (HWND owner, DWORD flags), (owner, flags))                                       \
    FORWARD(HRESULT, Initialize, (HINSTANCE instance, DWORD version), (instance, version))                             \
    FORWARD(HRESULT, FindDevice, (REFGUID deviceClass, LPCSTR name, LPGUID instance), (deviceClass, name, instance))   \
    FORWARD(HRESULT, EnumDevicesBySemantics,                                                                           \
            (LPCSTR userName, LPDIACTIONFORMATA actionFormat, LPDIENUMDEVICESBYSEMANTICSCBA callback, LPVOID context,  \
             DWORD flags),                                                                                             \
            (userName, actionFormat, callback, context, flags))                                                        \
    FORWARD(HRESULT, ConfigureDevices,                                                                                 \
            (LPDICONFIGUREDEVICESCALLBACK callback, LPDICONFIGUREDEVICESPARAMSA params, DWORD flags, LPVOID context),  \
            (callback, params, flags, context))

#define VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS(FORWARD, OWN)                                                           \
    FORWARD(HRESULT, GetCapabilities, (LPDIDEVCAPS caps), (caps))                                                     \
    FORWARD(HRESULT, EnumObjects, (LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags),             \
            (callback, context, flags))                                                                               \
    FORWARD(HRESULT, GetProperty, (REFGUID property, LPDIPROPHEADER header), (property, header))                      \
    FORWARD(HRESULT, SetProperty, (REFGUID property, LPCDIPROPHEADER header), (property, header))                     \
    OWN(HRESULT, Acquire, (), ())                                                                                     \
    FORWARD(HRESULT, Unacquire, (), ())                                                                               \
    OWN(HRESULT, GetDeviceState, (DWORD size, LPVOID data), (size, data))                                             \
    FORWARD(HRESULT, GetDeviceData, (DWORD objectDataSize, LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags),    \
            (objectDataSize, data, count, flags))                                                                     \
    FORWARD(HRESULT, SetDataFormat, (LPCDIDATAFORMAT format), (format))                                               \
    FORWARD(HRESULT, SetEventNotification, (HANDLE event), (event))                                                   \
    FORWARD(HRESULT, SetCooperativeLevel, (HWND window, DWORD flags), (window, flags))                                \
    FORWARD(HRESULT, GetObjectInfo, (LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how), (info, object, how))   \
    FORWARD(HRESULT, GetDeviceInfo, (LPDIDEVICEINSTANCEA info), (info))                                               \
    FORWARD(HRESULT, RunControlPanel, (HWND owner, DWORD flags), (owner, flags))                                      \
    FORWARD(HRESULT, Initialize, (HINSTANCE instance, DWORD version, REFGUID guid), (instance, version, guid))        \
    FORWARD(HRESULT, CreateEffect, (REFGUID guid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT * out, LPUNKNOWN outer),    \
            (guid, effect, out, outer))                                                                               \
    FORWARD(HRESULT, EnumEffects, (LPDIENUMEFFECTSCALLBACKA callback, LPVOID context, DWORD effectType),              \
            (callback, context, effectType))                                                                          \
    FORWARD(HRESULT, GetEffectInfo, (LPDIEFFECTINFOA info, REFGUID guid), (info, guid))                               \
    FORWARD(HRESULT, GetForceFeedbackState, (LPDWORD state), (state))                                                 \
    FORWARD(HRESULT, SendForceFeedbackCommand, (DWORD flags), (flags))                                                \
    FORWARD(HRESULT, EnumCreatedEffectObjects,                                                                        \
            (LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags), (callback, context, flags)) \
    FORWARD(HRESULT, Escape, (LPDIEFFESCAPE escape), (escape))                                                        \
    FORWARD(HRESULT, Poll, (), ())                                                                                    \
    FORWARD(HRESULT, SendDeviceData, (DWORD objectDataSize, LPCDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags),  \
            (objectDataSize, data, count, flags))                                                                     \
    FORWARD(HRESULT, EnumEffectsInFile,                                                                               \
            (LPCSTR fileName, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID context, DWORD flags),                   \
            (fileName, callback, context, flags))                                                                     \
    FORWARD(HRESULT, WriteEffectToFile, (LPCSTR fileName, DWORD count, LPDIFILEEFFECT effects, DWORD flags),          \
            (fileName, count, effects, flags))                                                                        \
    FORWARD(HRESULT, BuildActionMap, (LPDIACTIONFORMATA format, LPCSTR userName, DWORD flags),                        \
            (format, userName, flags))                                                                                \
    FORWARD(HRESULT, SetActionMap, (LPDIACTIONFORMATA format, LPCSTR userName, DWORD flags),                          \
            (format, userName, flags))                                                                                \
    FORWARD(HRESULT, GetImageInfo, (LPDIDEVICEIMAGEINFOHEADERA header), (header))
