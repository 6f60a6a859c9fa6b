#include "Runtime/Shaders/ShaderLookup.h"

namespace ShaderScript
{
namespace
{
ShaderLookupFunction s_Lookup = nullptr;
}

void SetShaderLookupFunction(ShaderLookupFunction lookup)
{
    s_Lookup = lookup;
}

RuntimeShader* FindShaderForConversion(const char* name, ShaderDependencyList& dependencies, bool baked)
{
    return s_Lookup != nullptr ? s_Lookup(name, dependencies, baked) : nullptr;
}
}
