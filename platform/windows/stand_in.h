// What the stand-ins for the system's COM objects share: the bodies that
// expand their method tables (direct3d9_methods.h, dinput8_methods.h) inside
// a class holding the system's object in `real_`, and their creation.
#pragma once

#include <windows.h>

#include <new>

// A method handed on to the system's object as it is.
#define VALDRUNE_FORWARD(Return, Name, Parameters, Arguments) \
    Return STDMETHODCALLTYPE Name Parameters override         \
    {                                                         \
        return real_->Name Arguments;                         \
    }
// A method the stand-in implements itself, defined outside the class.
#define VALDRUNE_OWN(Return, Name, Parameters, Arguments) Return STDMETHODCALLTYPE Name Parameters override;

namespace platform::windows {

// A new StandIn(real, more...), which takes over the caller's reference on
// `real`; null, with `real` released, when there is no memory for it.
template <class StandIn, class Real, class... More>
StandIn* NewStandIn(Real* real, More... more)
{
    StandIn* standIn = new (std::nothrow) StandIn(real, more...);
    if (!standIn)
        real->Release();
    return standIn;
}

}  // namespace platform::windows
