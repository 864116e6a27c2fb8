// The part of the device state that both pipelines give GL the same way:
// viewport, depth, culling, blending, write masks, samplers and the
// transforms with Direct3D's conventions. Everything goes through the
// function table, so it works on every context profile.
#pragma once

#include "d3d9/device_state.h"
#include "d3d9/texture.h"
#include "gl/gl_functions.h"

#include <d3d9.h>

namespace platform::gl {

// Row-vector product: a applies first.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);

// A D3DCOLOR as red, green, blue and alpha from 0 to 1.
void ColourToFloats(D3DCOLOR c, GLfloat out[4]);

GLenum CompareFunction(DWORD f);
GLenum PrimitiveMode(D3DPRIMITIVETYPE type);

// The GL projection and model-view matrices of a draw, as GL takes them
// (Direct3D's row-major row-vector matrices read as column-major column
// vectors), with Direct3D's clip depth and pixel centres folded into the
// projection. Pre-transformed vertices get a projection from back-buffer
// pixels and an identity model-view.
void DrawTransforms(const platform::d3d9::DeviceState& state, bool transformed, D3DMATRIX& projection,
                    D3DMATRIX& modelView);

// Whether stage 0 samples its texture: one is bound and made, and the stage
// is not disabled. Otherwise the diffuse colour passes through.
bool StageZeroTextured(const platform::d3d9::DeviceState& state);

void ApplyViewport(const GlFunctions& gl, const D3DVIEWPORT9& vp, UINT backBufferHeight);
void ApplyDepth(const GlFunctions& gl, const platform::d3d9::DeviceState& state, bool depthBuffer);
void ApplyCull(const GlFunctions& gl, const platform::d3d9::DeviceState& state);
void ApplyBlend(const GlFunctions& gl, const platform::d3d9::DeviceState& state);
void ApplyColourMask(const GlFunctions& gl, const platform::d3d9::DeviceState& state);
// The filters and address modes of sampler 0 on the bound texture, set only
// where they differ from what the texture last had. Without `borderClamp`
// the border address mode clamps to the edge (said once).
void ApplySampler(const GlFunctions& gl, const platform::d3d9::DeviceState& state, platform::d3d9::Texture& texture,
                  bool borderClamp);

}  // namespace platform::gl
