// IUnknown for the COM objects of every platform module: one reference count
// with one set of rules, and QueryInterface over the identifiers an object
// answers to.
#pragma once

#include <windows.h>

namespace platform::com {

// Whether riid names IUnknown.
inline bool IsUnknown(REFIID riid)
{
    return IsEqualGUID(riid, IID_IUnknown);
}

// Implements IUnknown for a class that implements `Interface`.
//
// An object starts with one reference, its creator's. AddRef and Release
// return the count they leave. The Release that takes the count to zero calls
// LastReleased, which deletes the object unless the class says otherwise; a
// Release on a count that is already zero changes nothing and returns 0.
//
// QueryInterface fails with E_POINTER for a null out pointer. For an
// identifier that Implements accepts it adds a reference and returns the
// object as `Interface`; for any other it stores null and fails with
// E_NOINTERFACE.
template <class Interface>
class Object : public Interface {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        if (!Implements(riid)) {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *ppvObject = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        if (references_ == 0)
            return 0;
        const ULONG left = --references_;
        if (left == 0)
            LastReleased();
        return left;
    }

protected:
    Object() = default;
    virtual ~Object() = default;

    // Whether QueryInterface answers riid with this object.
    virtual bool Implements(REFIID riid) = 0;
    // Called once the count reaches zero; the object must not be used after
    // it unless the override keeps it alive.
    virtual void LastReleased() { delete this; }

    ULONG References() const { return references_; }

private:
    ULONG references_ = 1;
};

}  // namespace platform::com
