#pragma once

#include "Runtime/Shaders/Parser/ConvertParsedState.h"
#include "Runtime/Shaders/Parser/ParserProgram.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Threads/SharedRef.h"

class ShaderErrors;

namespace ShaderScript
{
// A device program for one parsed variant: its text compiled by the device (messages go to the
// error list), its channel bindings (the parsed ones when the program brings none, else position
// only) and its parameter declarations, whose properties are recorded in the usage. A program
// with more textures than the device's units is marked unsupported.
OwnedPtr<SubProgram, kMemShader> ConvertParsedSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors,
                                                         PropertyUsage& usage);

// The variants of a parsed program, one group per keyword set in order of first appearance: the
// variants the device can run, or, when none can, the failed ones (then the program reports
// errors). Variants needing native shadow-map comparison the device lacks, and program texts the
// device cannot take, are skipped. The renderer code 4 accepts every program.
SharedRef<Program> ConvertParsedProgram(const ParserProgram& parsed, ShaderErrors& errors, PropertyUsage& usage,
                                        int renderer);
}
