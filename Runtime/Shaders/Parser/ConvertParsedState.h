#pragma once

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/Parser/ParserShaderState.h"
#include "Runtime/Shaders/PassState.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ShaderScript
{
// The non-built-in properties a pass reads, each once, with the bytes of their values.
typedef PropertyNameSet PropertyUsage;

// Notes a property a converted object reads: built-in names and -1 are ignored; a property counts
// its size the first time the pass reads it, and joins the subshader's list once.
void RecordPropertyUse(dynamic_array<int>& subShaderProperties, PropertyUsage& usage, int nameID, int size);
// A whole-vector property with 16 bytes, else each component property with 4.
void RecordVectorPropertyUse(dynamic_array<int>& subShaderProperties, PropertyUsage& usage, const VectorValue& value);

FloatValue ToFloatValue(const ParserFloatValue& value);
// A whole-vector property keeps only that property; otherwise every component is copied.
VectorValue ToVectorValue(const ParserVectorValue& value);

// Fills the runtime pass state from the parser's, records the properties the fixed-function
// values read, and creates the first state blocks against the global sheet.
void ConvertParsedState(const ParserShaderState& parsed, PassState& state, dynamic_array<int>& subShaderProperties,
                        PropertyUsage& usage);
}
