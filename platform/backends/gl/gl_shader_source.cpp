#include "gl/gl_shader_source.h"

#include "gl/gl_state.h"
#include "log/log.h"

namespace platform::gl {
namespace {

using platform::d3d9::DeviceState;
using platform::d3d9::FvfLayout;

DWORD KnownOperation(DWORD op)
{
    switch (op) {
        case D3DTOP_DISABLE:
        case D3DTOP_SELECTARG1:
        case D3DTOP_SELECTARG2:
        case D3DTOP_MODULATE:
        case D3DTOP_MODULATE2X:
        case D3DTOP_MODULATE4X:
        case D3DTOP_ADD:
        case D3DTOP_ADDSIGNED:
        case D3DTOP_ADDSIGNED2X:
        case D3DTOP_SUBTRACT:
        case D3DTOP_BLENDDIFFUSEALPHA:
        case D3DTOP_BLENDTEXTUREALPHA:
        case D3DTOP_BLENDFACTORALPHA:
        case D3DTOP_BLENDCURRENTALPHA:
            return op;
        default: {
            static std::atomic<bool> once{false};
            platform::d3d9::LogOnce(once, "texture operation %u is drawn as MODULATE", op);
            return D3DTOP_MODULATE;
        }
    }
}

// At stage 0 the current colour is the diffuse colour; the alpha part reads
// alpha whatever the replicate flag says.
uint8_t KnownArgument(DWORD arg, bool alpha)
{
    DWORD selector = arg & D3DTA_SELECTMASK;
    switch (selector) {
        case D3DTA_TEXTURE:
        case D3DTA_TFACTOR:
        case D3DTA_DIFFUSE:
            break;
        case D3DTA_CURRENT:
            selector = D3DTA_DIFFUSE;
            break;
        default: {
            static std::atomic<bool> once{false};
            platform::d3d9::LogOnce(once, "texture argument 0x%x is read as the diffuse colour", arg);
            selector = D3DTA_DIFFUSE;
            break;
        }
    }
    const DWORD modifiers = arg & (D3DTA_COMPLEMENT | (alpha ? 0 : D3DTA_ALPHAREPLICATE));
    return uint8_t(selector | modifiers);
}

// The operation with the arguments it reads made canonical and the others
// zero.
void CanonicalStage(DWORD op, DWORD arg1, DWORD arg2, bool alpha, uint8_t& outOp, uint8_t& outArg1, uint8_t& outArg2)
{
    op = KnownOperation(op);
    outOp = uint8_t(op);
    outArg1 = op == D3DTOP_DISABLE || op == D3DTOP_SELECTARG2 ? 0 : KnownArgument(arg1, alpha);
    outArg2 = op == D3DTOP_DISABLE || op == D3DTOP_SELECTARG1 ? 0 : KnownArgument(arg2, alpha);
}

MaterialSource SourceOf(DWORD source, const FvfLayout& layout)
{
    if (source == D3DMCS_COLOR1 && layout.diffuse >= 0)
        return MaterialSource::kVertexDiffuse;
    if (source == D3DMCS_COLOR2 && layout.specular >= 0)
        return MaterialSource::kVertexSpecular;
    return MaterialSource::kMaterial;
}

const char* kMaterialUniforms[3] = {"uMaterialDiffuse", "uMaterialAmbient", "uMaterialEmissive"};

std::string SourceExpression(MaterialSource source, int which)
{
    switch (source) {
        case MaterialSource::kVertexDiffuse:
            return "aDiffuse.bgra";
        case MaterialSource::kVertexSpecular:
            return "aSpecular.bgra";
        case MaterialSource::kMaterial:
            break;
    }
    return kMaterialUniforms[which];
}

// An argument of the colour (vec3) or alpha (float) part.
std::string ArgumentExpression(uint8_t arg, bool alpha)
{
    const DWORD selector = arg & D3DTA_SELECTMASK;
    std::string value = selector == D3DTA_TEXTURE ? "t" : selector == D3DTA_TFACTOR ? "uTextureFactor" : "d";
    if (alpha)
        value += ".a";
    else if (arg & D3DTA_ALPHAREPLICATE)
        value = "vec3(" + value + ".a)";
    else
        value += ".rgb";
    if (arg & D3DTA_COMPLEMENT)
        value = "(1.0 - " + value + ")";
    return value;
}

// The stage operation's result, clamped as the texture combiners clamp.
std::string StageExpression(uint8_t op, uint8_t arg1, uint8_t arg2, bool alpha)
{
    const std::string a = ArgumentExpression(arg1, alpha);
    const std::string b = ArgumentExpression(arg2, alpha);
    std::string value;
    switch (op) {
        case D3DTOP_DISABLE:
            return alpha ? "d.a" : "d.rgb";
        case D3DTOP_SELECTARG1:
            return a;
        case D3DTOP_SELECTARG2:
            return b;
        case D3DTOP_MODULATE2X:
            value = a + " * " + b + " * 2.0";
            break;
        case D3DTOP_MODULATE4X:
            value = a + " * " + b + " * 4.0";
            break;
        case D3DTOP_ADD:
            value = a + " + " + b;
            break;
        case D3DTOP_ADDSIGNED:
            value = a + " + " + b + " - 0.5";
            break;
        case D3DTOP_ADDSIGNED2X:
            value = "(" + a + " + " + b + " - 0.5) * 2.0";
            break;
        case D3DTOP_SUBTRACT:
            value = a + " - " + b;
            break;
        case D3DTOP_BLENDTEXTUREALPHA:
            value = "mix(" + b + ", " + a + ", t.a)";
            break;
        case D3DTOP_BLENDFACTORALPHA:
            value = "mix(" + b + ", " + a + ", uTextureFactor.a)";
            break;
        case D3DTOP_BLENDDIFFUSEALPHA:
        case D3DTOP_BLENDCURRENTALPHA:
            value = "mix(" + b + ", " + a + ", d.a)";
            break;
        case D3DTOP_MODULATE:
        default:
            value = a + " * " + b;
            break;
    }
    return "clamp(" + value + ", 0.0, 1.0)";
}

const char* AlphaComparison(uint8_t func)
{
    switch (func) {
        case D3DCMP_NEVER:
            return "false";
        case D3DCMP_LESS:
            return "c.a < uAlphaRef";
        case D3DCMP_EQUAL:
            return "c.a == uAlphaRef";
        case D3DCMP_LESSEQUAL:
            return "c.a <= uAlphaRef";
        case D3DCMP_GREATER:
            return "c.a > uAlphaRef";
        case D3DCMP_NOTEQUAL:
            return "c.a != uAlphaRef";
        case D3DCMP_GREATEREQUAL:
            return "c.a >= uAlphaRef";
        default:
            return nullptr;
    }
}

std::string Prelude(Dialect dialect)
{
    if (dialect == Dialect::kEs)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    return "#version 330 core\n";
}

}  // namespace

uint64_t ShaderKey::Packed() const
{
    uint64_t bits = 0;
    int at = 0;
    const auto put = [&](uint64_t value, int width) {
        bits |= value << at;
        at += width;
    };
    put(transformed, 1);
    put(flat, 1);
    put(lit, 1);
    put(uint64_t(diffuse), 2);
    put(uint64_t(ambient), 2);
    put(uint64_t(emissive), 2);
    put(specularSum, 1);
    put(textured, 1);
    put(colourOp, 5);
    put(colourArg1, 6);
    put(colourArg2, 6);
    put(alphaOp, 5);
    put(alphaArg1, 6);
    put(alphaArg2, 6);
    put(alphaFunc, 4);
    return bits;
}

ShaderKey KeyOf(const DeviceState& state, const FvfLayout& layout)
{
    const DWORD* rs = state.renderStates.data();
    ShaderKey key;
    key.transformed = layout.transformed;
    key.flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    key.lit = rs[D3DRS_LIGHTING] && !layout.transformed;
    if (key.lit && rs[D3DRS_COLORVERTEX]) {
        key.diffuse = SourceOf(rs[D3DRS_DIFFUSEMATERIALSOURCE], layout);
        key.ambient = SourceOf(rs[D3DRS_AMBIENTMATERIALSOURCE], layout);
        key.emissive = SourceOf(rs[D3DRS_EMISSIVEMATERIALSOURCE], layout);
    }
    // Lit specular is zero without lights; an unlit vertex adds its own.
    key.specularSum = rs[D3DRS_SPECULARENABLE] && !key.lit && layout.specular >= 0;
    key.textured = StageZeroTextured(state);
    if (key.textured) {
        const auto& s = state.stageStates[0];
        CanonicalStage(s[D3DTSS_COLOROP], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2], false, key.colourOp, key.colourArg1,
                       key.colourArg2);
        CanonicalStage(s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2], true, key.alphaOp, key.alphaArg1,
                       key.alphaArg2);
    }
    const DWORD func = rs[D3DRS_ALPHAFUNC];
    key.alphaFunc = uint8_t(
        rs[D3DRS_ALPHATESTENABLE] && func >= D3DCMP_NEVER && func < D3DCMP_ALWAYS ? func : DWORD(D3DCMP_ALWAYS));
    return key;
}

std::string VertexShaderSource(const ShaderKey& key, Dialect dialect)
{
    const std::string varying = key.flat ? "flat out" : "out";
    std::string s = Prelude(dialect);
    s += "layout(location = 0) in vec4 aPosition;\n"
         "layout(location = 1) in vec4 aDiffuse;\n"
         "layout(location = 2) in vec4 aSpecular;\n"
         "layout(location = 3) in vec4 aTexCoord;\n"
         "uniform mat4 uTransform;\n";
    if (key.lit)
        s += "uniform vec4 uMaterialDiffuse;\nuniform vec4 uMaterialAmbient;\nuniform vec4 uMaterialEmissive;\n"
             "uniform vec4 uAmbient;\n";
    s += varying + " vec4 vDiffuse;\n";
    if (key.specularSum)
        s += varying + " vec4 vSpecular;\n";
    if (key.textured)
        s += "out vec2 vTexCoord;\n";
    s += "void main() {\n"
         "    gl_Position = uTransform * aPosition;\n"
         "    gl_PointSize = 1.0;\n";
    if (key.lit) {
        // No lights: emissive plus ambient lit by the global ambient, alpha
        // from the diffuse colour.
        s += "    vec4 diffuse = " + SourceExpression(key.diffuse, 0) + ";\n";
        s += "    vec4 ambient = " + SourceExpression(key.ambient, 1) + ";\n";
        s += "    vec4 emissive = " + SourceExpression(key.emissive, 2) + ";\n";
        s += "    vDiffuse = clamp(vec4(emissive.rgb + ambient.rgb * uAmbient.rgb, diffuse.a), 0.0, 1.0);\n";
    } else {
        s += "    vDiffuse = aDiffuse.bgra;\n";
    }
    if (key.specularSum)
        s += "    vSpecular = aSpecular.bgra;\n";
    if (key.textured)
        s += "    vTexCoord = aTexCoord.xy;\n";
    s += "}\n";
    return s;
}

std::string FragmentShaderSource(const ShaderKey& key, Dialect dialect)
{
    const std::string varying = key.flat ? "flat in" : "in";
    std::string s = Prelude(dialect);
    s += varying + " vec4 vDiffuse;\n";
    if (key.specularSum)
        s += varying + " vec4 vSpecular;\n";
    if (key.textured)
        s += "in vec2 vTexCoord;\nuniform sampler2D uTexture;\nuniform vec4 uTextureFactor;\n";
    const char* comparison = AlphaComparison(key.alphaFunc);
    if (comparison)
        s += "uniform float uAlphaRef;\n";
    s += "layout(location = 0) out vec4 fragColour;\n"
         "void main() {\n"
         "    vec4 d = vDiffuse;\n";
    if (key.textured) {
        s += "    vec4 t = texture(uTexture, vTexCoord);\n";
        s += "    vec4 c = vec4(" + StageExpression(key.colourOp, key.colourArg1, key.colourArg2, false) + ", " +
             StageExpression(key.alphaOp, key.alphaArg1, key.alphaArg2, true) + ");\n";
    } else {
        s += "    vec4 c = d;\n";
    }
    if (key.specularSum)
        s += "    c.rgb = min(c.rgb + vSpecular.rgb, 1.0);\n";
    if (comparison)
        s += std::string("    if (!(") + comparison + ")) discard;\n";
    s += "    fragColour = c;\n"
         "}\n";
    return s;
}

}  // namespace platform::gl
