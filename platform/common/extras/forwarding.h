// Bases of objects that stand for another object of the same interface,
// expanded from the method tables: each hands every method this build's
// headers declare to the inner object as it is, with its arguments and its
// result, and a class derived from one overrides only what it adds. A base
// holds one reference on the inner object, taken over from its creator, and
// answers QueryInterface with itself for IUnknown and its own interface only.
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

#include <new>

#define VALDRUNE_FORWARD_METHOD(Return, Name, Parameters, Arguments) \
    Return STDMETHODCALLTYPE Name Parameters override                \
    {                                                                \
        return inner_->Name Arguments;                               \
    }

namespace platform::extras {

// A new Object(inner, more...), which takes over the caller's reference on
// `inner`; null, with `inner` released, when there is no memory for it.
template <class Object, class Inner, class... More>
Object* NewOver(Inner* inner, More... more)
{
    Object* object = new (std::nothrow) Object(inner, more...);
    if (!object)
        inner->Release();
    return object;
}

template <class Interface>
class Forwarding : public com::Object<Interface> {
public:
    Interface* Inner() const { return inner_; }

protected:
    // `iid`: the interface's identifier, which lives as long as the program.
    Forwarding(Interface* inner, const IID& iid) : inner_(inner), iid_(&iid) {}
    ~Forwarding() override { inner_->Release(); }
    bool Implements(REFIID riid) override { return com::IsUnknown(riid) || IsEqualGUID(riid, *iid_); }

    Interface* const inner_;

private:
    const IID* iid_;
};

class ForwardingDirect3D9 : public Forwarding<IDirect3D9> {
public:
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECT3D9_METHODS, VALDRUNE_FORWARD_METHOD)

protected:
    explicit ForwardingDirect3D9(IDirect3D9* inner) : Forwarding(inner, IID_IDirect3D9) {}
};

class ForwardingDevice9 : public Forwarding<IDirect3DDevice9> {
public:
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECT3DDEVICE9_METHODS, VALDRUNE_FORWARD_METHOD)

protected:
    explicit ForwardingDevice9(IDirect3DDevice9* inner) : Forwarding(inner, IID_IDirect3DDevice9) {}
};

class ForwardingDirectInput8 : public Forwarding<IDirectInput8A> {
public:
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECTINPUT8A_METHODS, VALDRUNE_FORWARD_METHOD)

protected:
    explicit ForwardingDirectInput8(IDirectInput8A* inner) : Forwarding(inner, IID_IDirectInput8A) {}
};

class ForwardingInputDevice8 : public Forwarding<IDirectInputDevice8A> {
public:
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS, VALDRUNE_FORWARD_METHOD)

protected:
    explicit ForwardingInputDevice8(IDirectInputDevice8A* inner) : Forwarding(inner, IID_IDirectInputDevice8A) {}
};

}  // namespace platform::extras
