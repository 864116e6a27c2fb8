// The methods of IDirectInput8A and IDirectInputDevice8A after IUnknown's, in
// the SDK's order, as tables in the form of direct3d9_methods.h: GAME for the
// methods our platform/linux/include/dinput.h declares, SDK for those only
// the SDK's headers declare. A method the game starts to call is declared in
// dinput.h in its interface's order and its entry changed from SDK to GAME;
// our Linux classes (dinput8/direct_input.h, dinput8/input_device.h) are
// then abstract until they define it.
#pragma once

#define VALDRUNE_IDIRECTINPUT8A_METHODS(GAME, SDK)                                                                \
    GAME(HRESULT, CreateDevice, (REFGUID guid, LPDIRECTINPUTDEVICE8A * device, LPUNKNOWN outer),                  \
         (guid, device, outer))                                                                                   \
    SDK(HRESULT, EnumDevices, (DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags), \
        (deviceType, callback, context, flags))                                                                   \
    SDK(HRESULT, GetDeviceStatus, (REFGUID instance), (instance))                                                 \
    SDK(HRESULT, RunControlPanel, (HWND owner, DWORD flags), (owner, flags))                                      \
    SDK(HRESULT, Initialize, (HINSTANCE instance, DWORD version), (instance, version))                            \
    SDK(HRESULT, FindDevice, (REFGUID deviceClass, LPCSTR name, LPGUID instance), (deviceClass, name, instance))  \
    SDK(HRESULT, EnumDevicesBySemantics,                                                                          \
        (LPCSTR userName, LPDIACTIONFORMATA actionFormat, LPDIENUMDEVICESBYSEMANTICSCBA callback, LPVOID context, \
         DWORD flags),                                                                                            \
        (userName, actionFormat, callback, context, flags))                                                       \
    SDK(HRESULT, ConfigureDevices,                                                                                \
        (LPDICONFIGUREDEVICESCALLBACK callback, LPDICONFIGUREDEVICESPARAMSA params, DWORD flags, LPVOID context), \
        (callback, params, flags, context))

#define VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS(GAME, SDK)                                                              \
    SDK(HRESULT, GetCapabilities, (LPDIDEVCAPS caps), (caps))                                                         \
    SDK(HRESULT, EnumObjects, (LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags),                 \
        (callback, context, flags))                                                                                   \
    SDK(HRESULT, GetProperty, (REFGUID property, LPDIPROPHEADER header), (property, header))                          \
    GAME(HRESULT, SetProperty, (REFGUID property, LPCDIPROPHEADER header), (property, header))                        \
    GAME(HRESULT, Acquire, (), ())                                                                                    \
    GAME(HRESULT, Unacquire, (), ())                                                                                  \
    GAME(HRESULT, GetDeviceState, (DWORD size, LPVOID data), (size, data))                                            \
    SDK(HRESULT, GetDeviceData, (DWORD objectDataSize, LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags),        \
        (objectDataSize, data, count, flags))                                                                         \
    GAME(HRESULT, SetDataFormat, (LPCDIDATAFORMAT format), (format))                                                  \
    SDK(HRESULT, SetEventNotification, (HANDLE event), (event))                                                       \
    GAME(HRESULT, SetCooperativeLevel, (HWND window, DWORD flags), (window, flags))                                   \
    SDK(HRESULT, GetObjectInfo, (LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how), (info, object, how))       \
    SDK(HRESULT, GetDeviceInfo, (LPDIDEVICEINSTANCEA info), (info))                                                   \
    SDK(HRESULT, RunControlPanel, (HWND owner, DWORD flags), (owner, flags))                                          \
    SDK(HRESULT, Initialize, (HINSTANCE instance, DWORD version, REFGUID guid), (instance, version, guid))            \
    SDK(HRESULT, CreateEffect, (REFGUID guid, LPCDIEFFECT effect, LPDIRECTINPUTEFFECT * out, LPUNKNOWN outer),        \
        (guid, effect, out, outer))                                                                                   \
    SDK(HRESULT, EnumEffects, (LPDIENUMEFFECTSCALLBACKA callback, LPVOID context, DWORD effectType),                  \
        (callback, context, effectType))                                                                              \
    SDK(HRESULT, GetEffectInfo, (LPDIEFFECTINFOA info, REFGUID guid), (info, guid))                                   \
    SDK(HRESULT, GetForceFeedbackState, (LPDWORD state), (state))                                                     \
    SDK(HRESULT, SendForceFeedbackCommand, (DWORD flags), (flags))                                                    \
    SDK(HRESULT, EnumCreatedEffectObjects,                                                                            \
        (LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags), (callback, context, flags))     \
    SDK(HRESULT, Escape, (LPDIEFFESCAPE escape), (escape))                                                            \
    SDK(HRESULT, Poll, (), ())                                                                                        \
    SDK(HRESULT, SendDeviceData, (DWORD objectDataSize, LPCDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags),      \
        (objectDataSize, data, count, flags))                                                                         \
    SDK(HRESULT, EnumEffectsInFile,                                                                                   \
        (LPCSTR fileName, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID context, DWORD flags),                       \
        (fileName, callback, context, flags))                                                                         \
    SDK(HRESULT, WriteEffectToFile, (LPCSTR fileName, DWORD count, LPDIFILEEFFECT effects, DWORD flags),              \
        (fileName, count, effects, flags))                                                                            \
    SDK(HRESULT, BuildActionMap, (LPDIACTIONFORMATA format, LPCSTR userName, DWORD flags), (format, userName, flags)) \
    SDK(HRESULT, SetActionMap, (LPDIACTIONFORMATA format, LPCSTR userName, DWORD flags), (format, userName, flags))   \
    SDK(HRESULT, GetImageInfo, (LPDIDEVICEIMAGEINFOHEADERA header), (header))
