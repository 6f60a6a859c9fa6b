#pragma once

#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderLookup.h"

class ShaderErrors;

namespace ShaderScript
{
// A runtime shader from a parse tree: its fallback (not its own name: that is a warning), custom
// editor, dependency pairs, the default property sheet of its Properties block and its
// subshaders, then the fallback's subshaders and the removal of those the device cannot run.
// Shaders the text names are found through the installed shader lookup; an unbaked dependency
// list is emptied first and rebuilt by those lookups. Never null (it may have no subshader).
OwnedPtr<RuntimeShader, kMemShader> ConvertParsedShader(const ParserShader& parsed, ShaderDependencyList& dependencies,
                                                        bool baked, ShaderErrors& errors, int renderer);

// A runtime subshader from a parsed one: its normal and grab passes converted, its UsePass
// passes shared with the named shader's first subshader, its tags and LOD. Null when a UsePass
// added no pass: the whole subshader is dropped.
OwnedPtr<SubShader, kMemShader> ConvertParsedSubShader(const ParserSubShader& parsed, ShaderDependencyList& dependencies,
                                                       bool baked, ShaderErrors& errors, int renderer);
}
