// Fakes of the system's COM objects for the stand-ins' tests, expanded from
// the layer's method tables: every method records its name and returns a
// value-initialised result; a test overrides the few it looks at.
#pragma once

#include "com/com_object.h"

#include <string>
#include <vector>

#define VALDRUNE_FAKE(Return, Name, Parameters, Arguments) \
    Return STDMETHODCALLTYPE Name Parameters override      \
    {                                                      \
        calls.push_back(#Name);                            \
        return Return();                                   \
    }

// Answers IUnknown only; `released` tells whether the last reference went
// (the fakes live in the tests' own storage and are never deleted).
template <class Interface>
class Fake : public platform::com::Object<Interface> {
public:
    std::vector<std::string> calls;
    bool released = false;

protected:
    void LastReleased() override { released = true; }

private:
    bool Implements(REFIID riid) override { return platform::com::IsUnknown(riid); }
};
