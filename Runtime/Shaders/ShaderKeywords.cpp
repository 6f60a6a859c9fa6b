#include "Runtime/Shaders/ShaderKeywords.h"

#include <map>
#include <string_view>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/EngineString.h"

namespace
{
typedef LabelledString<kMemShader> KeywordName;
typedef std::map<KeywordName, int, std::less<>, stl_allocator<std::pair<const KeywordName, int>, kMemShader>>
    KeywordRegistry;

const char* const kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT",          "DIRECTIONAL",    "DIRECTIONAL_COOKIE", "POINT",
    "POINT_COOKIE",  "SHADOWS_OFF",    "SHADOWS_DEPTH",      "SHADOWS_SCREEN",
    "SHADOWS_CUBE",  "SHADOWS_SOFT",   "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "LIGHTMAP_OFF",  "LIGHTMAP_ON",    "DIRLIGHTMAP_OFF",    "DIRLIGHTMAP_ON",
    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON",
};

OwnedPtr<KeywordRegistry, kMemShader> s_Keywords;
ShaderKeywordSet s_ActiveKeywords;
}

void InitializeShaderKeywords()
{
    if (s_Keywords != nullptr)
        return;
    s_Keywords = TAMSO_NEW_OWNED(KeywordRegistry, kMemShader)();
    for (int index = 0; index < kBuiltinShaderKeywordCount; ++index)
        s_Keywords->emplace(KeywordName(kBuiltinKeywords[index]), index);
}

void CleanupShaderKeywords()
{
    DestroyOwned(s_Keywords);
}

int GetOrCreateShaderKeyword(const char* name)
{
    if (s_Keywords == nullptr)
        InitializeShaderKeywords();
    const std::string_view text(name);
    const KeywordRegistry::const_iterator found = s_Keywords->find(text);
    if (found != s_Keywords->end())
        return found->second;
    const int count = static_cast<int>(s_Keywords->size());
    if (count >= kMaxShaderKeywords)
        return count;
    s_Keywords->emplace(KeywordName(text), count);
    return count;
}

ShaderKeywordSet& GetActiveShaderKeywords()
{
    return s_ActiveKeywords;
}
