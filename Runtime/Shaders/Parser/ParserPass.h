#pragma once

#include <cstdint>

#include "Runtime/Shaders/Parser/ParserProgram.h"
#include "Runtime/Shaders/Parser/ParserShaderState.h"

namespace ShaderScript
{
enum ParserPassType
{
    kParserPassNormal = 0,  // ParserPass
    kParserPassUse = 1,     // ParserUsePass
    kParserPassGrab = 2     // ParserGrabPass
};

// Packed texture combiner: byte 3 the scale (1, 2, 4), byte 2 the first source, byte 1 the
// operation, byte 0 the second (or, for the three-operand forms, the third) source. A source is
// bits 0-1 CombinerSource, bit 2 its alpha, bit 3 one minus it.
enum CombinerSource
{
    kCombinerPrevious = 0,
    kCombinerTexture = 1,
    kCombinerConstant = 2,
    kCombinerPrimary = 3,
    kCombinerSourceAlpha = 4,     // added: the source's alpha
    kCombinerOneMinus = 8         // added by "One -"
};

enum CombinerOperation
{
    kCombinerReplace = 0,        // the first source alone
    kCombinerModulate = 1,       // a * b
    kCombinerAdd = 2,            // a + b
    kCombinerAddSigned = 3,      // a +- b
    kCombinerSubtract = 4,       // a - b
    kCombinerDot3 = 6,
    kCombinerDot3RGBA = 7,
    kCombinerLerp = 0x80,        // plus the factor's source
    kCombinerMulAdd = 0xA0,      // a * b + c, plus b
    kCombinerMulAddSigned = 0xC0,  // a * b +- c, plus b
    kCombinerMulSubtract = 0xE0  // a * b - c, plus b
};

// One "SetTexture" stage of a fixed-function pass.
struct ParserTexStage
{
    static constexpr uint32_t kDefaultColorCombiner = 0x01010000;  // "combine texture"
    static constexpr uint32_t kDefaultAlphaCombiner = 0x01050004;  // texture alpha

    int texture = -1;  // property name index
    int matrix = -1;   // property name index, -1: none
    uint32_t colorCombiner = kDefaultColorCombiner;
    uint32_t alphaCombiner = kDefaultAlphaCombiner;
    ParserVectorValue constantColor = ParserVectorValue::Literal(0.0f, 0.0f, 0.0f, 0.0f);
    bool hasConstantColor = false;
};

// A pass of a parsed subshader; the kind says which of the three derived nodes it is.
class ParserBasePass
{
public:
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    const int type;  // ParserPassType

protected:
    explicit ParserBasePass(ParserPassType kind) : type(kind) {}
};

// A normal pass: the state in effect at its close, its texture stages and its programs.
class ParserPass final : public ParserBasePass
{
public:
    // The state is copied in full; no stages, no programs.
    explicit ParserPass(const ParserShaderState& passState);

    ParserShaderState state;
    ParserVector<ParserTexStage> stages;
    ParserOwned<ParserProgram> programs[kParserProgramKindCount];  // by kind; entry 0 always null
};

// "UsePass": a pass of another shader, named "shader/pass" exactly as written.
class ParserUsePass final : public ParserBasePass
{
public:
    ParserUsePass() : ParserBasePass(kParserPassUse) {}

    ParserString passName;
};

// "GrabPass": copies the screen into a texture.
class ParserGrabPass final : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}

    ParserString name;         // upper-cased "Name", empty when none
    ParserString textureName;  // empty: the runtime pass keeps its default texture name
    ParserTagMap tags;
};
}
