#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

struct FixedFunctionProgramKey;

// Channel modes of a combiner statement.
enum CombinerChannelMode
{
    kCombinerChannelsAll = 0,
    kCombinerChannelsColor = 1,
    kCombinerChannelsAlpha = 2
};

// GLSL ES text of the vertex and fragment shaders that emulate a fixed-function state.
EngineString GenerateFixedFunctionVertexShader(const FixedFunctionProgramKey& key);
EngineString GenerateFixedFunctionFragmentShader(const FixedFunctionProgramKey& key);

// Appends one assignment of the unit's combiner word to "color" (all channels, colour or
// alpha). Unknown operations log an error and assign the constant one.
void WriteCombinerStatement(EngineString& text, int unit, uint32_t combinerWord, int channelMode);
// Appends one operand: the source with its modifier and the mode's swizzle.
void WriteCombinerOperand(EngineString& text, int unit, int channelMode, uint32_t modifier, uint32_t source);
