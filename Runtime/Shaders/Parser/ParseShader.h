#pragma once

#include <cstddef>

#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderLookup.h"

class ShaderErrors;

namespace ShaderScript
{
// Parses and converts a shader text for the device's renderer code. The error list is emptied
// first and holds the messages afterwards. The parse tree, whenever the parse succeeded, goes to
// outParseTree; else outParseTree is null. Null when the text has errors, or when no subshader
// can run (with the warning "No subshaders can run on this graphics card" unless the text says
// "Fallback Off").
OwnedPtr<RuntimeShader, kMemShader> ParseShader(const char* text, size_t length, ShaderDependencyList& dependencies,
                                                bool baked, ParserOwned<ParserShader>& outParseTree,
                                                ShaderErrors& errors, int renderer);
}
