#include "Tools/DataBuilder/ComponentValues.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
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

constexpr std::string_view kReferencePrefix = "PPtr<";

// An object field: the class name between "PPtr<" and ">", else empty. The game object a
// component belongs to is the builder's own and takes no reference.
std::string_view ReferencedClassName(const TypeTree& node, const TypeTree& root)
{
    const std::string_view type(node.m_Type.c_str());
    if (!type.starts_with(kReferencePrefix) || !type.ends_with('>') || (node.m_Father == &root && node.m_Name == "m_GameObject"))
        return {};
    return type.substr(kReferencePrefix.size(), type.size() - kReferencePrefix.size() - 1);
}

// The object's binary write, as a file would hold it.
dynamic_array<uint8_t> WriteObjectBytes(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads the object back from its bytes, as loading a file does; false when the read does not
// take exactly the bytes.
bool ReadObjectBytes(Object& object, dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, kNoTransferOptions);
    transfer.InitRead(cacher, 0, bytes.size());
    object.TransferRead(transfer);
    return transfer.End() == bytes.size();
}

// Walks the type tree over the object's bytes, noting where each node's value starts; false when
// the bytes do not follow the tree.
bool FindStreamOffsets(const TypeTree& node, const dynamic_array<uint8_t>& bytes, size_t& at,
                       std::vector<std::pair<const TypeTree*, size_t>>& offsets)
{
    offsets.emplace_back(&node, at);
    if (node.m_IsArray != 0)
    {
        int32_t count = 0;
        if (node.m_Children.size() != 2 || at + sizeof(count) > bytes.size())
            return false;
        std::memcpy(&count, bytes.data() + at, sizeof(count));
        at += sizeof(count);
        if (count < 0)
            return false;
        const TypeTree& element = node.m_Children.back();
        for (int32_t i = 0; i < count; ++i)
        {
            if (!FindStreamOffsets(element, bytes, at, offsets))
                return false;
        }
    }
    else if (node.m_Children.empty())
    {
        if (node.m_ByteSize <= 0)
            return false;
        at += static_cast<size_t>(node.m_ByteSize);
    }
    else
    {
        for (const TypeTree& child : node.m_Children)
        {
            if (!FindStreamOffsets(child, bytes, at, offsets))
                return false;
        }
    }
    if ((node.m_MetaFlags & kMetaFlagAlignBytes) != 0)
        at = (at + 3) & ~size_t(3);
    return at <= bytes.size();
}

// The object's bytes and where each node of its tree starts in them; false when they do not
// follow the tree.
bool WriteWithOffsets(Object& object, const TypeTree& tree, dynamic_array<uint8_t>& bytes,
                      std::vector<std::pair<const TypeTree*, size_t>>& offsets)
{
    bytes = WriteObjectBytes(object);
    size_t at = 0;
    bool walked = true;
    for (const TypeTree& child : tree.m_Children)
        walked = walked && FindStreamOffsets(child, bytes, at, offsets);
    return walked && at == bytes.size();
}

// A reference in a field outside the object's own memory (a part the object owns elsewhere): the
// object is written, the reference's bytes become the target's instance ID and a zero word, as a
// reference outside a file is, and the object is read back.
bool SetTransferredReference(Object& object, const TypeTree& tree, const TypeTree& node, int32_t instanceID, EngineString& fault,
                             const char* key, const char* className)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::vector<std::pair<const TypeTree*, size_t>> offsets;
    const bool walked = WriteWithOffsets(object, tree, bytes, offsets);
    const auto found = std::find_if(offsets.begin(), offsets.end(), [&node](const auto& offset) { return offset.first == &node; });
    const int32_t words[2] = {instanceID, 0};
    if (!walked || found == offsets.end() || found->second + sizeof(words) > bytes.size())
    {
        fault = FormatString("the field '%s' of %s cannot be given a value", key, className);
        return false;
    }
    std::memcpy(bytes.data() + found->second, words, sizeof(words));
    if (!ReadObjectBytes(object, bytes))
    {
        fault = FormatString("the field '%s' of %s cannot be given a value", key, className);
        return false;
    }
    return true;
}

// Numbers for fields outside the object's own memory: settings it transfers from temporaries
// (kept elsewhere, such as the physics manager's settings held by the physics kit) and parts it
// owns elsewhere. The object is written, the numbers are put in place of the field's bytes and
// the object is read back, so that the value reaches the object as loading would bring it.
bool SetTransferredNumbers(Object& object, const TypeTree& tree, const std::vector<const TypeTree*>& members,
                           const std::vector<std::string_view>& words, EngineString& fault, const char* key,
                           const char* className)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    std::vector<std::pair<const TypeTree*, size_t>> offsets;
    if (!WriteWithOffsets(object, tree, bytes, offsets))
    {
        fault = FormatString("the field '%s' of %s cannot be given a value", key, className);
        return false;
    }
    for (size_t i = 0; i < members.size(); ++i)
    {
        const auto found = std::find_if(offsets.begin(), offsets.end(),
                                        [member = members[i]](const auto& offset) { return offset.first == member; });
        if (found == offsets.end() || !NumberTypeOf(*members[i])->store(words[i], bytes.data() + found->second))
        {
            fault = FormatString("'%s' does not fit the field '%s' of %s", EngineString(words[i].data(), words[i].size()).c_str(),
                                 key, className);
            return false;
        }
    }
    if (!ReadObjectBytes(object, bytes))
    {
        fault = FormatString("the field '%s' of %s cannot be given a value", key, className);
        return false;
    }
    return true;
}

// The element of an array field of object references ("vector" of "Array" of "PPtr<...>"), else null.
const TypeTree* ReferenceArrayElement(const TypeTree& node, const TypeTree& root)
{
    if (node.m_Children.size() != 1 || node.m_Children.front().m_IsArray == 0 || node.m_Children.front().m_Children.size() != 2)
        return nullptr;
    const TypeTree& element = node.m_Children.front().m_Children.back();
    return ReferencedClassName(element, root).empty() ? nullptr : &element;
}

// An array of references, one object per reference: the object is written, its array's bytes
// are replaced by the new count and the objects' instance IDs, and the object is read back.
bool SetReferenceArray(Object& object, const TypeTree& tree, const TypeTree& node, const std::vector<std::string_view>& references,
                       const ObjectReferenceLookup& lookup, EngineString& fault, const char* key, const char* className)
{
    const TypeTree& array = node.m_Children.front();
    const std::string_view referenced = ReferencedClassName(array.m_Children.back(), tree);
    const int classID = Object::StringToClassID(EngineString(referenced.data(), referenced.size()));
    std::vector<int32_t> instanceIDs;
    for (const std::string_view reference : references)
    {
        const EngineString name(reference.data(), reference.size());
        Object* const target = lookup && classID != -1 ? lookup(name.c_str(), classID) : nullptr;
        if (target == nullptr)
        {
            fault = FormatString("'%s' names no %s for the field '%s' of %s", name.c_str(),
                                 EngineString(referenced.data(), referenced.size()).c_str(), key, className);
            return false;
        }
        instanceIDs.push_back(target->GetInstanceID());
    }
    dynamic_array<uint8_t> bytes = WriteObjectBytes(object);
    std::vector<std::pair<const TypeTree*, size_t>> offsets;
    size_t at = 0;
    bool walked = true;
    for (const TypeTree& child : tree.m_Children)
        walked = walked && FindStreamOffsets(child, bytes, at, offsets);
    const auto found = std::find_if(offsets.begin(), offsets.end(), [&array](const auto& offset) { return offset.first == &array; });
    int32_t count = 0;
    if (!walked || at != bytes.size() || found == offsets.end())
    {
        fault = FormatString("the field '%s' of %s cannot be given a value", key, className);
        return false;
    }
    std::memcpy(&count, bytes.data() + found->second, sizeof(count));
    // A reference is its instance ID and a zero word outside a file.
    const size_t start = found->second;
    const size_t end = start + sizeof(int32_t) + static_cast<size_t>(count) * 2 * sizeof(int32_t);
    dynamic_array<uint8_t> replaced(kMemTempAlloc);
    replaced.append(bytes.data(), start);
    const auto append = [&replaced](int32_t word) { replaced.append(reinterpret_cast<const uint8_t*>(&word), sizeof(word)); };
    append(static_cast<int32_t>(instanceIDs.size()));
    for (const int32_t instanceID : instanceIDs)
    {
        append(instanceID);
        append(0);
    }
    if (end > bytes.size())
    {
        fault = FormatString("the field '%s' of %s cannot be given a value", key, className);
        return false;
    }
    replaced.append(bytes.data() + end, bytes.size() - end);
    if (!ReadObjectBytes(object, replaced))
    {
        fault = FormatString("the field '%s' of %s cannot be given a value", key, className);
        return false;
    }
    return true;
}

// The serialized names of the object's own fields, for a fault that names a missing one.
EngineString FieldList(const TypeTree& tree)
{
    EngineString names;
    for (const TypeTree& child : tree.m_Children)
    {
        if (child.m_Name == "m_GameObject" || child.m_Name == "m_Enabled" || child.m_Name == "m_ObjectHideFlags")
            continue;
        if (!names.empty())
            names += ", ";
        names += child.m_Name.c_str();
    }
    return names;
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

bool IsComponentReferenceField(Object& component, const EngineString& key)
{
    TypeTree tree;
    BuildObjectTypeTree(component, tree);
    const TypeTree* node = TypeTree::FindByPath(tree, key.c_str());
    return node != nullptr && node != &tree &&
           (!ReferencedClassName(*node, tree).empty() || (node->m_ByteOffset >= 0 && ReferenceArrayElement(*node, tree) != nullptr));
}

bool SetComponentValue(Object& component, const BundleComponentValue& value, const ObjectReferenceLookup& lookup,
                       EngineString& fault)
{
    TypeTree tree;
    BuildObjectTypeTree(component, tree);
    const char* const className = Object::ClassIDToString(component.GetClassIDVirtual()).c_str();
    const TypeTree* node = TypeTree::FindByPath(tree, value.key.c_str());
    if (node == nullptr || node == &tree)
    {
        fault = FormatString("%s has no field '%s' (it serializes %s)", className, value.key.c_str(), FieldList(tree).c_str());
        return false;
    }
    char* const address = reinterpret_cast<char*>(&component) + node->m_ByteOffset;
    // A persistent pointer is the target's instance ID; a string field is the engine's string.
    if (const std::string_view referenced = ReferencedClassName(*node, tree); !referenced.empty())
    {
        const int classID = Object::StringToClassID(EngineString(referenced.data(), referenced.size()));
        Object* target = lookup && classID != -1 ? lookup(value.value.c_str(), classID) : nullptr;
        if (target == nullptr)
        {
            fault = FormatString("'%s' names no %s for the field '%s' of %s", value.value.c_str(),
                                 EngineString(referenced.data(), referenced.size()).c_str(), value.key.c_str(), className);
            return false;
        }
        if (node->m_ByteOffset < 0)
            return SetTransferredReference(component, tree, *node, target->GetInstanceID(), fault, value.key.c_str(), className);
        reinterpret_cast<PPtr<Object>*>(address)->SetInstanceID(target->GetInstanceID());
        return true;
    }
    if (ReferenceArrayElement(*node, tree) != nullptr && node->m_ByteOffset >= 0)
        return SetReferenceArray(component, tree, *node, Words(std::string_view(value.value.c_str(), value.value.size())), lookup,
                                 fault, value.key.c_str(), className);
    if (node->m_Type == "string" && node->m_ByteOffset >= 0)
    {
        *reinterpret_cast<EngineString*>(address) = value.value;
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
    // Numbers the object keeps outside its own memory (transferred through a temporary, in a
    // part it owns elsewhere) go through its bytes; an object reference's identifiers take no
    // value.
    const auto isReference = [](const TypeTree* field) {
        return field != nullptr && std::string_view(field->m_Type.c_str()).starts_with(kReferencePrefix);
    };
    const bool insideReference = isReference(node) || isReference(node->m_Father);
    const bool outsideMemory = std::any_of(members.begin(), members.end(), [](const TypeTree* member) { return member->m_ByteOffset < 0; });
    for (const TypeTree* member : members)
    {
        if (NumberTypeOf(*member) == nullptr || insideReference)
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
    if (outsideMemory)
        return SetTransferredNumbers(component, tree, members, words, fault, value.key.c_str(), className);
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
