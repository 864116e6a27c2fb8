// The shaders of the shader pipeline: one variant for each combination of
// the device states that change what a draw computes, written out in GLSL
// from a key. The same source serves GLSL 3.30 core and GLSL ES 3.00, behind
// a prelude of a few lines for each.
#pragma once

#include "d3d9/device_state.h"
#include "interfaces/fvf_layout.h"

#include <cstdint>
#include <string>

namespace platform::gl {

// Where a lit vertex takes a material colour from.
enum class MaterialSource : uint8_t {
    kMaterial,
    kVertexDiffuse,
    kVertexSpecular,
};

// What a variant computes. Every field takes only its canonical values
// (arguments that an operation ignores are zero, and so on), so that two
// states drawing alike share a variant.
struct ShaderKey {
    bool transformed = false;
    bool flat = false;
    bool lit = false;
    MaterialSource diffuse = MaterialSource::kMaterial;
    MaterialSource ambient = MaterialSource::kMaterial;
    MaterialSource emissive = MaterialSource::kMaterial;
    // Unlit vertices' specular colour added after the texture stage.
    bool specularSum = false;
    // Stage 0 samples its texture; otherwise its result is the diffuse colour.
    bool textured = false;
    uint8_t colourOp = 0;
    uint8_t colourArg1 = 0;
    uint8_t colourArg2 = 0;
    uint8_t alphaOp = 0;
    uint8_t alphaArg1 = 0;
    uint8_t alphaArg2 = 0;
    // A D3DCMPFUNC; D3DCMP_ALWAYS when no alpha test is made.
    uint8_t alphaFunc = 0;

    // The key as one number, for the cache.
    uint64_t Packed() const;
};

// The key of a draw with `layout` under `state`. Operations and arguments
// that the pipeline does not draw are said once and replaced (MODULATE, the
// diffuse colour).
ShaderKey KeyOf(const platform::d3d9::DeviceState& state, const platform::d3d9::FvfLayout& layout);

enum class Dialect {
    kCore,  // GLSL 3.30 core
    kEs,    // GLSL ES 3.00
};

// The vertex attributes every variant declares, at these locations. Colours
// are four unsigned bytes in Direct3D's order (blue, green, red, alpha),
// which the shaders reorder.
enum Attribute : unsigned {
    kPositionAttribute = 0,
    kDiffuseAttribute = 1,
    kSpecularAttribute = 2,
    kTexCoordAttribute = 3,
};

// Uniforms: uTransform (mat4: object or screen position to clip space),
// uMaterialDiffuse, uMaterialAmbient, uMaterialEmissive, uAmbient (vec4, lit
// variants), uTextureFactor (vec4), uAlphaRef (float), uTexture (sampler2D,
// unit 0).
std::string VertexShaderSource(const ShaderKey& key, Dialect dialect);
std::string FragmentShaderSource(const ShaderKey& key, Dialect dialect);

}  // namespace platform::gl
