#pragma once

#include "Runtime/Shaders/Parser/ParserShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace ShaderScript
{
// The program slots of a pass, by the kind string of its "Program" block.
enum ParserProgramKind
{
    kParserProgramNone = 0,      // slot 0 is never filled
    kParserProgramVertex = 1,    // "vp"
    kParserProgramFragment = 2,  // "fp"
    kParserProgramGeometry = 3,  // "gp"
    kParserProgramHull = 4,      // "hp"
    kParserProgramDomain = 5,    // "dp"
    kParserProgramKindCount = 6
};

enum ParserVectorParamType
{
    kParserParamFloat = 0,
    kParserParamInt = 1,
    kParserParamBool = 2
};

struct ParserVectorParam
{
    ParserString name;
    int type = kParserParamFloat;
    int index = 0;
    int dimension = 0;  // component count
};

struct ParserMatrixParam
{
    ParserString name;
    int index = 0;
    int rowCount = 0;
};

struct ParserTextureParam
{
    ParserString name;
    int index = 0;
    int samplerIndex = 0;
    int dimension = 0;  // TextureDimension
};

struct ParserBufferParam
{
    ParserString name;
    int index = 0;
};

// A constant buffer and the parameters declared after it.
struct ParserConstantBuffer
{
    ParserString name;
    ParserVector<ParserMatrixParam> matrixParams;
    ParserVector<ParserVectorParam> vectorParams;
    int size = 0;  // bytes
};

// One compiled variant of a program: its text, bindings, keyword set and parameter declarations.
struct ParserSubProgram
{
    ParserSubProgram();

    ParserString source;
    ParserChannelBindings channels;
    ShaderKeywordSet keywords;
    ParserVector<ParserVectorParam> vectorParams;
    ParserVector<ParserMatrixParam> matrixParams;
    ParserVector<ParserTextureParam> textureParams;
    ParserVector<ParserBufferParam> bufferParams;  // "SetBuffer"
    ParserVector<ParserConstantBuffer> constantBuffers;
    ParserVector<ParserBufferParam> constantBufferBindings;  // "BindCB"
};

// A "Program" block: its variants in document order.
struct ParserProgram
{
    ParserVector<ParserOwned<ParserSubProgram>> subPrograms;
};
}
