/*
 * Turns the engine's render-state codes into GL enum values. Compare, blend, stencil and
 * mip-filter codes index constant tables through one range-checked helper, while texture
 * dimension, wrap mode and magnification are decided by direct comparison and log nothing. No
 * function keeps state or calls GL, so they can run in any order.
 */
#include "Runtime/GfxDevice/GLES20/GLES2StateTranslation.h"

#include <cstdio>
#include <iterator>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Codes 0 and 1 both give GL_NEVER, so GL_LESS is code 2. The code is the index, so the entries
// must stay in the order of the engine's codes.
const GLenum kCompareFunctions[kFuncCount] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum kBlendFactors[kBlendModeCount] = {
    GL_ZERO,      GL_ONE,           GL_DST_COLOR,           GL_SRC_COLOR,           GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA,     GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
    GL_ONE_MINUS_SRC_ALPHA};
const GLenum kBlendOps[kBlendOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                         GL_MAX_EXT};
const GLenum kStencilOps[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                             GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
const GLenum kMipMinFilters[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};

// Count is deduced from the table, so the table's length is its valid range: the three mip filters
// accept 0 to 2, while 3 or -1 takes the error path.
template<size_t Count>
GLenum Translate(const GLenum (&table)[Count], int code, const char* what)
{
    if (code >= 0 && code < static_cast<int>(Count))
        return table[code];
    char message[64];
    std::snprintf(message, sizeof(message), "Invalid %s %d", what, code);
    ErrorString(message);
    return table[0];
}
}

GLenum TranslateCompareFunction(int function)
{
    return Translate(kCompareFunctions, function, "compare function");
}

GLenum TranslateBlendFactor(int factor)
{
    return Translate(kBlendFactors, factor, "blend factor");
}

GLenum TranslateBlendOp(int op)
{
    return Translate(kBlendOps, op, "blend operation");
}

GLenum TranslateStencilOp(int op)
{
    return Translate(kStencilOps, op, "stencil operation");
}

int TranslateTextureDimension(int dimension)
{
    switch (dimension)
    {
    case kTexDim2D:
        return GL_TEXTURE_2D;
    case kTexDimCUBE:
        return GL_TEXTURE_CUBE_MAP;
    case kTexDimDeprecated1D:
    case kTexDim3D:
        return -1;
    default:
        return 0;
    }
}

GLenum TranslateWrapMode(int wrap)
{
    return wrap == kTexWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

// Magnification reads no mip levels, so every mode but nearest becomes plain GL_LINEAR.
GLenum TranslateMagFilter(int filter)
{
    return filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
}

GLenum TranslateMipMinFilter(int filter)
{
    return Translate(kMipMinFilters, filter, "texture filter");
}
