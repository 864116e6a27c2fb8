// Doubles of IDirect3D9, IDirect3DDevice9, IDirectInput8A and
// IDirectInputDevice8A for the layer's tests, expanded from the method
// tables: every method this build's headers declare records its name and
// what it was called with, and answers with a value of its own
// (ProbeAnswer), so that a test can tell what reached it from a layer in
// front. The Direct3D probe creates its one device probe, the DirectInput
// probe its input probe. The probes live in the test's storage: each starts
// with one reference, the test's, which a layer made over it takes over, and
// a device handed out adds one; the last Release only counts.
#pragma once

#include "com/com_object.h"
#include "interfaces/dinput8_methods.h"
#include "interfaces/direct3d9_methods.h"
#include "interfaces/method_table.h"

#include <d3d9.h>
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <dinput.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace probe {

// A value of parameter type P, one of its own for each `seed`: a number, an
// address (never dereferenced) or, for a reference, a distinct object.
template <class P>
P Sample(unsigned seed)
{
    using T = std::remove_cv_t<std::remove_reference_t<P>>;
    if constexpr (std::is_reference_v<P>) {
        static T objects[64];
        T& object = objects[seed % 64];
        std::memset(&object, int(seed), sizeof object);
        return object;
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(uintptr_t(0x10000) + uintptr_t(seed) * 0x40);
    } else if constexpr (std::is_floating_point_v<T>) {
        return T(seed) + T(0.5);
    } else {
        return T(seed);
    }
}

// What an argument of parameter type P is recorded as: a number by its
// value (a float by its bits), a pointer by its address, a reference by the
// address of what it names.
template <class P>
uint64_t Recorded(const std::remove_reference_t<P>& value)
{
    using T = std::remove_cv_t<std::remove_reference_t<P>>;
    if constexpr (std::is_reference_v<P>) {
        return uint64_t(reinterpret_cast<uintptr_t>(&value));
    } else if constexpr (std::is_pointer_v<T>) {
        return uint64_t(reinterpret_cast<uintptr_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        return bits;
    } else {
        return uint64_t(value);
    }
}

// The parameter and result types of a method, from its member pointer.
template <class Method>
struct Signature;
template <class R, class C, class... P>
struct Signature<R (C::*)(P...)> {
    using Result = R;
    static std::vector<uint64_t> Record(P... arguments) { return {Recorded<P>(arguments)...}; }
};

// The seed of the answer of the method `name`.
inline unsigned SeedOf(const char* name)
{
    unsigned seed = 7;
    for (; *name; ++name) seed = seed * 31 + unsigned(static_cast<unsigned char>(*name));
    return seed % 100000 + 1;
}

// What a probe's method `name` returns.
template <class R>
R ProbeAnswer(const char* name)
{
    if constexpr (!std::is_void_v<R>)
        return Sample<R>(SeedOf(name));
}

struct Call {
    std::string name;
    std::vector<uint64_t> arguments;
};

template <class I>
class Probe : public platform::com::Object<I> {
public:
    using Interface = I;

    std::vector<Call> calls;
    // Results to give instead of the probe's own, by method.
    std::map<std::string, HRESULT> results;
    // The references held on the probe.
    ULONG Count() const { return this->References(); }

protected:
    template <class R>
    R Answer(const char* name, std::vector<uint64_t> arguments)
    {
        calls.push_back(Call{name, std::move(arguments)});
        if constexpr (std::is_same_v<R, HRESULT>) {
            const auto given = results.find(name);
            if (given != results.end())
                return given->second;
        }
        return ProbeAnswer<R>(name);
    }

private:
    bool Implements(REFIID riid) override { return platform::com::IsUnknown(riid); }
    void LastReleased() override {}
};

#define VALDRUNE_PROBE_METHOD(Return, Name, Parameters, Arguments)                             \
    Return STDMETHODCALLTYPE Name Parameters override                                          \
    {                                                                                          \
        return Answer<Return>(#Name, Signature<decltype(&Interface::Name)>::Record Arguments); \
    }

class DeviceProbe final : public Probe<IDirect3DDevice9> {
public:
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECT3DDEVICE9_METHODS, VALDRUNE_PROBE_METHOD)
};

class InputDeviceProbeMethods : public Probe<IDirectInputDevice8A> {
public:
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS, VALDRUNE_PROBE_METHOD)
};

// A state read also copies `state`, when a test gave one, into the caller's
// buffer.
class InputDeviceProbe final : public InputDeviceProbeMethods {
public:
    std::vector<uint8_t> state;

    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override
    {
        const HRESULT hr = InputDeviceProbeMethods::GetDeviceState(size, data);
        if (!state.empty())
            std::memcpy(data, state.data(), std::min<size_t>(size, state.size()));
        return hr;
    }
};

class Direct3DProbeMethods : public Probe<IDirect3D9> {
public:
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECT3D9_METHODS, VALDRUNE_PROBE_METHOD)
};

// CreateDevice is recorded with the probe's answer, and hands out `device`
// when that answer succeeds.
class Direct3DProbe final : public Direct3DProbeMethods {
public:
    DeviceProbe device;

    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                           D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** out) override
    {
        const HRESULT hr =
            Direct3DProbeMethods::CreateDevice(adapter, type, focusWindow, behaviorFlags, parameters, out);
        *out = SUCCEEDED(hr) ? &device : nullptr;
        if (*out)
            device.AddRef();
        return hr;
    }
};

class DirectInputProbeMethods : public Probe<IDirectInput8A> {
public:
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECTINPUT8A_METHODS, VALDRUNE_PROBE_METHOD)
};

// CreateDevice is recorded with the probe's answer, and hands out `device`
// when that answer succeeds.
class DirectInputProbe final : public DirectInputProbeMethods {
public:
    InputDeviceProbe device;

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* out, LPUNKNOWN outer) override
    {
        const HRESULT hr = DirectInputProbeMethods::CreateDevice(guid, out, outer);
        *out = SUCCEEDED(hr) ? &device : nullptr;
        if (*out)
            device.AddRef();
        return hr;
    }
};

#undef VALDRUNE_PROBE_METHOD

}  // namespace probe
