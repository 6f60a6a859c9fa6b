#pragma once

#include <map>
#include <utility>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/EngineString.h"

// Containers of the ShaderScript parse tree: everything the tree holds is allocated under the
// Shader label.
namespace ShaderScript
{
typedef LabelledString<kMemShader> ParserString;

template<class T>
using ParserVector = std::vector<T, stl_allocator<T, kMemShader>>;

// The owner of a node of the tree.
template<class T>
using ParserOwned = OwnedPtr<T, kMemShader>;

typedef ParserVector<ParserString> ParserStringList;
typedef ParserVector<std::pair<ParserString, ParserString>> ParserStringPairList;

// Tag name to tag value, both interned (GetShaderTagID).
typedef std::map<ShaderTagID, ShaderTagID, std::less<ShaderTagID>,
                 stl_allocator<std::pair<const ShaderTagID, ShaderTagID>, kMemShader>>
    ParserTagMap;
}
