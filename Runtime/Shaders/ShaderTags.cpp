/*
 * Interns tag strings in a map from name to number, with a vector that leads back from number to
 * name. A new name gets the vector's current length as its number, and the vector stores a pointer
 * to the map's own key, so the two must grow and be destroyed together.
 */
#include "Runtime/Shaders/ShaderTags.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/EngineString.h"

namespace
{
typedef LabelledString<kMemShader> TagName;

// Folds A to Z only and ignores the locale, so bytes outside ASCII compare exactly.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct CaseInsensitiveLess
{
    // Lets find() take a string_view directly, so looking up a known tag builds no TagName.
    typedef void is_transparent;

    bool operator()(std::string_view a, std::string_view b) const
    {
        const size_t count = std::min(a.size(), b.size());
        for (size_t i = 0; i < count; ++i)
        {
            // Compared as unsigned so that bytes from 0x80 up sort the same whether or not char is
            // signed.
            const unsigned char x = static_cast<unsigned char>(FoldCase(a[i]));
            const unsigned char y = static_cast<unsigned char>(FoldCase(b[i]));
            if (x != y)
                return x < y;
        }
        // Reached when one name is a prefix of the other: "Queue" sorts before "Queue2". With
        // equal lengths both directions give false, which the map takes as the same key.
        return a.size() < b.size();
    }
};

typedef std::map<TagName, ShaderTagID, CaseInsensitiveLess, stl_allocator<std::pair<const TagName, ShaderTagID>, kMemShader>>
    TagMap;

// The interned names and, by number, the spelling each number was given for.
struct TagTable
{
    TagMap ids;
    std::vector<const char*, stl_allocator<const char*, kMemShader>> names;
};

// Created on first use and kept until the name tables are cleared: tags are interned from static
// initialisation on, before and after engine memory is running.
OwnedPtr<TagTable, kMemShader> s_Tags;

TagTable& Tags()
{
    if (s_Tags == nullptr)
        s_Tags = TAMSO_NEW_OWNED(TagTable, kMemShader)();
    return *s_Tags;
}
}

ShaderTagID GetShaderTagID(const char* name)
{
    TagTable& table = Tags();
    // The name must not be null, as the view is measured up to the terminator.
    const std::string_view text(name);
    const TagMap::const_iterator found = table.ids.find(text);
    if (found != table.ids.end())
        return found->second;
    // Taken before the push below: with two names stored, the new one gets 2 and lands at index 2.
    const ShaderTagID id = static_cast<ShaderTagID>(table.names.size());
    const TagMap::const_iterator added = table.ids.emplace(TagName(text), id).first;
    // Points into the map's key, not the caller's buffer. Map nodes do not move on later
    // insertions, so the pointer holds until ClearShaderTags.
    table.names.push_back(added->first.c_str());
    return id;
}

const char* GetShaderTagName(ShaderTagID id)
{
    const TagTable& table = Tags();
    if (id < 0 || static_cast<size_t>(id) >= table.names.size())
        return "<unknown tag>";
    return table.names[id];
}

void ClearShaderTags()
{
    DestroyOwned(s_Tags);
}
