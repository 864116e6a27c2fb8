// The Direct3D object: one adapter, devices of type HAL and REF over OpenGL,
// NULLREF over nothing.
//
// Our extension for tests and tools: a HAL or REF device created with no
// window at all (null focus and device windows) renders into its back buffer
// only; Present then shows nothing.
#pragma once

#include "com/com_object.h"
#include "interfaces/direct3d9_methods.h"
#include "interfaces/method_table.h"

#include <d3d9.h>

namespace platform::d3d9 {

class Direct3D9 final : public platform::com::Object<IDirect3D9> {
public:
    Direct3D9() = default;
    // IDirect3D9: the methods of our d3d9.h (interfaces/direct3d9_methods.h).
    VALDRUNE_IDIRECT3D9_METHODS(VALDRUNE_DECLARE_OVERRIDE, VALDRUNE_NO_METHOD)

private:
    ~Direct3D9() override = default;
    bool Implements(REFIID riid) override;
};

}  // namespace platform::d3d9
