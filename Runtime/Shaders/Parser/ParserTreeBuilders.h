#pragma once

#include "Runtime/Shaders/Parser/ParserShader.h"

class ShaderErrors;

// The pieces the ShaderScript grammar builds the parse tree with.
namespace ShaderScript
{
typedef ParserVector<ParserProperty> ParserPropertyList;

// A property of the type with the attributes sorted: "HideInInspector" and "PerRendererData"
// (any ASCII case) become flags, every other attribute is kept in order.
ParserProperty MakeParserProperty(const char* name, const char* description, ParserPropertyType type,
                                  const ParserStringList& attributes);
void AddColorProperty(ParserPropertyList& properties, const char* name, const char* description,
                      const ParserStringList& attributes, const float (&color)[4]);
void AddVectorProperty(ParserPropertyList& properties, const char* name, const char* description,
                       const ParserStringList& attributes, const float (&vector)[4]);
void AddFloatProperty(ParserPropertyList& properties, const char* name, const char* description,
                      const ParserStringList& attributes, float value);
// The default value becomes (value, minimum, maximum, 0).
void AddRangeProperty(ParserPropertyList& properties, const char* name, const char* description,
                      const ParserStringList& attributes, float value, float minimum, float maximum);
void AddTextureProperty(ParserPropertyList& properties, const char* name, const char* description,
                        const ParserStringList& attributes, const ParserTextureOptions& options);

// Attribute inputs take any source; position, normal and colour take their own channel; the
// texture coordinate inputs take a texture coordinate or the tangent. Otherwise the error
// "Invalid channel binding (source to target)" at line 0, and false.
bool IsValidChannelBinding(int source, int target, ShaderErrors* errors);
// Binds the target to the source, unless checking is asked for and the pair is not valid
// (reported to the current error list).
void AddChannelBinding(ParserChannelBindings& bindings, int source, int target, bool check);
// Every bound target of the source replaces the destination's binding of that target.
void MergeChannelBindings(ParserChannelBindings& destination, const ParserChannelBindings& source);
// Adds the source's tags whose key the destination does not have: existing keys keep their values.
void MergeTags(ParserTagMap& destination, const ParserTagMap& source);

// Replaces the keyword set with the keywords of the names (indices of 64 and more set no bit).
void SetSubProgramKeywords(ParserSubProgram& subProgram, const ParserStringList& keywords);
void AddConstantBuffer(ParserSubProgram& subProgram, const char* name, int size);
void AddConstantBufferBinding(ParserSubProgram& subProgram, const char* name, int index);
// Vector and matrix parameters go to the last constant buffer when there is one.
void AddVectorParam(ParserSubProgram& subProgram, ParserVectorParamType type, int index, int dimension,
                    const char* name);
void AddMatrixParam(ParserSubProgram& subProgram, int index, const char* name, int rowCount);
void AddTextureParam(ParserSubProgram& subProgram, int index, const char* name, int dimension, int samplerIndex);
void AddBufferParam(ParserSubProgram& subProgram, int index, const char* name);
}
