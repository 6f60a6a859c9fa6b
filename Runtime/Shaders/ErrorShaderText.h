#pragma once

#include <cstddef>

namespace ShaderScript
{
// The built-in text of the shader that draws what cannot be drawn otherwise: one pass, no
// culling, magenta from a constant colour.
inline constexpr char kErrorShaderText[] =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] { "
    "constantColor (1,0,1,1) combine constant }}}\t \n}";
inline constexpr size_t kErrorShaderTextLength = sizeof(kErrorShaderText) - 1;
static_assert(kErrorShaderTextLength == 150);
}
