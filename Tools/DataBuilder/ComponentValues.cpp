#include "Tools/DataBuilder/ComponentValues.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/BuildTypeTree.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Parses the whole word into a field of type T; false when it is no such number or does not fit.
template<class T>
bool StoreNumber(std::string_view word, void* field)
{
    T value;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return false;
    std::memcpy(field, &value, sizeof(value));
    return true;
}

bool StoreBool(std::string_view word, void* field)
{
    const bool value = word == "1" || word == "true";
    if (!value && word != "0" && word != "false")
        return false;
    std::memcpy(field, &value, sizeof(value));
    return true;
}

struct NumberType
{
    const char* name;
    int byteSize;
    bool (*store)(std::string_view word, void* field);
};

constexpr NumberType kNumberTypes[] = {
    {"float", 4, &StoreNumber<float>},          {"int", 4, &StoreNumber<int32_t>},     {"SInt32", 4, &StoreNumber<int32_t>},
    {"unsigned int", 4, &StoreNumber<uint32_t>}, {"UInt32", 4, &StoreNumber<uint32_t>}, {"SInt16", 2, &StoreNumber<int16_t>},
    {"UInt16", 2, &StoreNumber<uint16_t>},      {"SInt8", 1, &StoreNumber<int8_t>},    {"UInt8", 1, &StoreNumber<uint8_t>},
    {"char", 1, &StoreNumber<int8_t>},          {"bool", 1, &StoreBool},
};

const NumberType* NumberTypeOf(const TypeTree& node)
{
    for (const NumberType& type : kNumberTypes)
    {
        if (node.m_Type == type.name && node.m_ByteSize == type.byteSize && node.m_Children.empty())
            return &type;
    }
    return nullptr;
}

// "PPtr<Class>": a persistent pointer to an object of a native class.
bool IsReferenceType(std::string_view name)
{
    return name.size() > 6 && name.substr(0, 5) == "PPtr<" && name.back() == '>' && name[5] != '$';
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = std::min(text.find_first_of(" \t", start), text.size());
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}
}

bool SetComponentValue(Object& component, const BundleComponentValue& value, EngineString& fault, const BundleAssetFinder* assets)
{
    TypeTree tree;
    BuildObjectTypeTree(component, tree);
    const char* const className = Object::ClassIDToString(component.GetClassIDVirtual()).c_str();
    const TypeTree* node = TypeTree::FindByPath(tree, value.key.c_str());
    if (node == nullptr || node == &tree)
    {
        fault = FormatString("%s has no field '%s'", className, value.key.c_str());
        return false;
    }
    if (node->m_Type == "string" || IsReferenceType(node->m_Type))
    {
        // A field transferred from a temporary, outside the component, cannot be given a value.
        if (node->m_ByteOffset < 0)
        {
            fault = FormatString("the field '%s' of %s cannot be given a value", value.key.c_str(), className);
            return false;
        }
        char* const field = reinterpret_cast<char*>(&component) + node->m_ByteOffset;
        if (node->m_Type == "string")
        {
            // The engine's serialized text fields are engine strings.
            *reinterpret_cast<EngineString*>(field) = value.value;
            return true;
        }
        const std::string_view typeName(node->m_Type);
        const EngineString referenced(typeName.substr(5, typeName.size() - 6));
        const int classID = Object::StringToClassID(referenced);
        Object* const asset = assets != nullptr && classID != -1 ? assets->FindAsset(value.value, classID) : nullptr;
        if (asset == nullptr)
        {
            fault = FormatString("the field '%s' of %s refers to a %s, and no %s of this file is named '%s'", value.key.c_str(),
                                 className, referenced.c_str(), referenced.c_str(), value.value.c_str());
            return false;
        }
        reinterpret_cast<PPtr<Object>*>(field)->SetInstanceID(asset->GetInstanceID());
        return true;
    }
    // The numbers the field is made of, in order.
    std::vector<const TypeTree*> members;
    if (node->m_Children.empty())
        members.push_back(node);
    else
    {
        for (const TypeTree& child : node->m_Children)
            members.push_back(&child);
    }
    for (const TypeTree* member : members)
    {
        // A field transferred from a temporary, outside the component, cannot be given a value.
        if (NumberTypeOf(*member) == nullptr || member->m_ByteOffset < 0)
        {
            fault = FormatString("the field '%s' of %s takes no numbers", value.key.c_str(), className);
            return false;
        }
    }
    const std::vector<std::string_view> words = Words(std::string_view(value.value.c_str(), value.value.size()));
    if (words.size() != members.size())
    {
        fault = FormatString("the field '%s' of %s takes %d numbers", value.key.c_str(), className, static_cast<int>(members.size()));
        return false;
    }
    for (size_t i = 0; i < members.size(); ++i)
    {
        char* const field = reinterpret_cast<char*>(&component) + members[i]->m_ByteOffset;
        if (!NumberTypeOf(*members[i])->store(words[i], field))
        {
            fault = FormatString("'%s' does not fit the field '%s' of %s", EngineString(words[i].data(), words[i].size()).c_str(),
                                 value.key.c_str(), className);
            return false;
        }
    }
    return true;
}
