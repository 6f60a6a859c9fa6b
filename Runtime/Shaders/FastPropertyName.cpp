#include "Runtime/Shaders/FastPropertyName.h"

#include <cstring>
#include <map>
#include <string_view>

#include <zlib.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace
{
typedef LabelledString<kMemShader> PropertyNameString;
typedef std::map<PropertyNameString, int, std::less<>, stl_allocator<std::pair<const PropertyNameString, int>, kMemShader>>
    PropertyNameMap;

const char* const kNoName = "<noninit>";
const int kPositionMask = 0x3FFFFFFF;

OwnedPtr<PropertyNameMap, kMemShader> s_Names;
int s_NextIndex = 0;

int BuiltinIndex(const char* name)
{
    int position = -1;
    if (FindBuiltinVectorParam(name, position))
        return position | FastPropertyName::kVectorTag;
    if (FindBuiltinMatrixParam(name, position))
        return position | FastPropertyName::kMatrixTag;
    if (FindBuiltinTexEnvParam(name, position))
        return position | FastPropertyName::kTextureTag;
    return -1;
}
}

void FastPropertyName::Init(const char* name)
{
    if (name == nullptr)
    {
        index = -1;
        return;
    }
    if (s_Names == nullptr)
    {
        InitBuiltinParamNameTables();
        s_Names = TAMSO_NEW_OWNED(PropertyNameMap, kMemShader)();
    }
    const std::string_view text(name);
    const PropertyNameMap::const_iterator found = s_Names->find(text);
    if (found != s_Names->end())
    {
        index = found->second;
        return;
    }
    index = BuiltinIndex(name);
    if (index == -1)
        index = s_NextIndex++;
    s_Names->emplace(PropertyNameString(text), index);
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return kNoName;
    const int position = index & kPositionMask;
    const char* name = nullptr;
    switch (static_cast<uint32_t>(index) >> 30)
    {
        case 1: name = GetBuiltinVectorParamName(position); break;
        case 2: name = GetBuiltinMatrixParamName(position); break;
        case 3: name = GetBuiltinTexEnvParamName(position); break;
        default:
            if (s_Names != nullptr)
            {
                for (const auto& [registered, registeredIndex] : *s_Names)
                {
                    if (registeredIndex == index)
                        return registered.c_str();
                }
            }
            break;
    }
    return name != nullptr ? name : kNoName;
}

int FindPropertyByHash(uint32_t hash)
{
    if (s_Names == nullptr)
        return -1;
    int result = -1;
    for (const auto& [name, index] : *s_Names)
    {
        if (GetPropertyNameHash(name.c_str()) == hash)
            result = index;
    }
    return result;
}

uint32_t GetPropertyNameHash(const char* name)
{
    const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name), std::strlen(name));
    return static_cast<uint32_t>(crc) & 0x0FFFFFFFu;
}

void CleanupFastPropertyNames()
{
    DestroyOwned(s_Names);
    CleanupBuiltinParamNameTables();
}
