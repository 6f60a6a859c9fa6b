#pragma once

#include "Runtime/Shaders/Parser/ParserPass.h"

namespace ShaderScript
{
enum ParserPropertyType
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4
};

enum ParserPropertyFlags
{
    kParserPropertyHideInInspector = 1,
    kParserPropertyPerRendererData = 2
};

// One declaration of the "Properties" block.
struct ParserProperty
{
    ParserString name;
    ParserString description;
    ParserStringList attributes;  // the bracketed attributes other than the two flags
    int type = kParserPropertyColor;
    int flags = 0;                // ParserPropertyFlags
    // The colour or vector; Float: the first element; Range: default, minimum, maximum.
    float defaultValue[4] = {};
    ParserString textureMatrixName;
    ParserString textureDefault;  // the default texture's name
    int textureDimension = 5;     // TextureDimension; 5 when not a texture
    int texGenMode = 0;           // TexGenMode; 0 when not given
};

// The braces after a texture property's default.
struct ParserTextureOptions
{
    ParserString matrixName;
    ParserString defaultTexture;
    int dimension = 5;
    int texGenMode = 0;
};

// A parsed subshader: its passes and what its scope held at its close.
struct ParserSubShader
{
    ParserVector<ParserOwned<ParserBasePass>> passes;
    ParserTagMap tags;
    int lod = 0;
};

// The parse tree of one shader text.
struct ParserShader
{
    ParserVector<ParserProperty> properties;
    ParserVector<ParserOwned<ParserSubShader>> subShaders;  // document order
    ParserString name;
    ParserString customEditor;
    ParserString fallbackName;
    ParserStringPairList dependencies;  // (dependency name, shader name)
    bool fallbackOff = false;
};
}
