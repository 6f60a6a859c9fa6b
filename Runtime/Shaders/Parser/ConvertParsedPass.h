#pragma once

#include "Runtime/Shaders/Parser/ParserPass.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Threads/SharedRef.h"
#include "Runtime/Utilities/dynamic_array.h"

class ShaderErrors;

namespace ShaderScript
{
// A runtime normal pass from a parsed one: its state, BindChannels bindings, tags, name, programs
// (each converted for the renderer) and texture stages; every property it reads is recorded in
// its program properties and, once, in the subshader's list.
SharedRef<Pass> ConvertParsedPass(const ParserPass& parsed, ShaderErrors& errors,
                                  dynamic_array<int>& subShaderProperties, int renderer);
// A runtime grab pass: name, tags and, when the parsed pass names one, its texture property.
SharedRef<Pass> ConvertParsedGrabPass(const ParserGrabPass& parsed);
}
