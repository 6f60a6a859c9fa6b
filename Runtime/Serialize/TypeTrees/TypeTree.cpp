#include "Runtime/Serialize/TypeTrees/TypeTree.h"

#include <cstring>

const TypeTree* TypeTree::FindByPath(const TypeTree& root, const char* path)
{
    const TypeTree* node = &root;
    const char* name = path;
    for (;;)
    {
        const char* dot = std::strchr(name, '.');
        const size_t length = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
        const TypeTree* found = nullptr;
        for (const TypeTree& child : node->m_Children)
        {
            if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), name, length) == 0)
            {
                found = &child;
                break;
            }
        }
        if (found == nullptr)
            return nullptr;
        if (dot == nullptr)
            return found;
        node = found;
        name = dot + 1;
    }
}

bool TypeTree::Equals(const TypeTree& a, const TypeTree& b)
{
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type || a.m_Version != b.m_Version ||
        (a.m_MetaFlags & kMetaFlagAlignBytes) != (b.m_MetaFlags & kMetaFlagAlignBytes) ||
        a.m_Children.size() != b.m_Children.size())
        return false;
    for (auto i = a.m_Children.begin(), j = b.m_Children.begin(); i != a.m_Children.end(); ++i, ++j)
    {
        if (!Equals(*i, *j))
            return false;
    }
    return true;
}

void TypeTree::Reset()
{
    m_Children.clear();
    m_Father = nullptr;
    m_Type.clear();
    m_Name.clear();
    m_ByteSize = -1;
    m_Index = -1;
    m_IsArray = 0;
    m_Version = 1;
    m_MetaFlags = kNoTransferFlags;
    m_ByteOffset = -1;
    m_DataPointer = nullptr;
}
