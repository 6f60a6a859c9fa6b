#pragma once

#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Shader;

namespace ShaderScript
{
class RuntimeShader;

// The shaders a shader asset may name in its text (fallbacks, UsePass, dependencies).
typedef dynamic_array<PPtr<Shader>> ShaderDependencyList;

// Finds the shader of a name for the shader being converted, through the shader assets: with
// baked dependencies only among them, else among every shader known by name, appending what it
// finds to the list. The found shader is parsed first when it still has to be. Null when there is
// none.
RuntimeShader* FindShaderForConversion(const char* name, ShaderDependencyList& dependencies, bool baked);
}
