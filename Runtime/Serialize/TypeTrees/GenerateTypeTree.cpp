#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"

GenerateTypeTree::GenerateTypeTree(TypeTree& root, TransferOptions options, const void* objectAddress, int objectSize)
    : m_Options(options), m_Root(root), m_ObjectAddress(static_cast<const char*>(objectAddress)), m_ObjectSize(objectSize)
{
}

TypeTree* GenerateTypeTree::BeginTransfer(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags)
{
    TypeTree* node;
    if (m_Current == nullptr)
    {
        node = &m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlags = metaFlags;
    }
    else
    {
        node = &m_Current->m_Children.emplace_back();
        node->m_Father = m_Current;
        node->m_MetaFlags = (metaFlags | m_Current->m_MetaFlags) & ~kMetaFlagAnyChildAligns;
    }
    node->m_Type = typeName;
    node->m_Name = name;
    node->m_ByteSize = 0;
    if ((node->m_MetaFlags & kMetaFlagIgnoreIndex) && (m_Options & kTransferIgnoreFlaggedIndices))
        node->m_Index = -1;
    else
        node->m_Index = m_NextIndex++;
    m_Current = node;

    const char* address = static_cast<const char*>(data);
    if (address != nullptr && m_ObjectAddress != nullptr && address >= m_ObjectAddress &&
        address - m_ObjectAddress < m_ObjectSize)
        node->m_ByteOffset = static_cast<int>(address - m_ObjectAddress);
    node->m_DataPointer = data;
    return node;
}

void GenerateTypeTree::EndTransfer()
{
    TypeTree* child = m_Current;
    m_Current = child->m_Father;
    if (m_Current == nullptr)
        return;
    if (child->m_ByteSize == -1)
        m_Current->m_ByteSize = -1;
    else if (m_Current->m_ByteSize != -1)
        m_Current->m_ByteSize += child->m_ByteSize;
    if (child->m_MetaFlags & kMetaFlagAnyChildAligns)
        m_Current->m_MetaFlags |= kMetaFlagAnyChildAligns;
}

void GenerateTypeTree::BeginArrayTransfer(const char* name, const char* typeName, void* sizeField, TransferMetaFlags metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    BeginTransfer("size", "int", sizeField, kNoTransferFlags);
    m_Current->m_ByteSize = 4;
    EndTransfer();
}

void GenerateTypeTree::EndArrayTransfer()
{
    m_Current->m_ByteSize = -1;
    EndTransfer();
}

void GenerateTypeTree::SetVersion(int version)
{
    m_Current->m_Version = version;
}

void GenerateTypeTree::Align()
{
    if (m_Current->m_Children.empty())
        return;
    m_Current->m_Children.back().m_MetaFlags |= kMetaFlagAlignBytes;
    m_Current->m_MetaFlags |= kMetaFlagAnyChildAligns;
}

bool GenerateTypeTree::TransferPPtr(int32_t&)
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    Transfer(fileID, "m_FileID", kMetaFlagHidden);
    Transfer(pathID, "m_PathID", kMetaFlagHidden);
    return false;
}

void GenerateTypeTree::TransferTypelessDataSize(int32_t&, const char* name, TransferMetaFlags metaFlags)
{
    int32_t size = 0;
    uint8_t element = 0;
    BeginArrayTransfer(name, "TypelessData", &size, metaFlags);
    BeginTransfer("data", "UInt8", &element, metaFlags);
    m_Current->m_ByteSize = 1;
    EndTransfer();
    EndArrayTransfer();
    Align();
}
