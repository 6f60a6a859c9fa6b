#pragma once

#include <list>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Utilities/EngineString.h"

// The serialized layout of one object as a tree of named, typed fields, built by running the
// object's transfer function with GenerateTypeTree. A node owns its children.
class TypeTree
{
public:
    typedef std::list<TypeTree, stl_allocator<TypeTree, kMemTypeTree>> TypeTreeList;

    TypeTree() = default;
    TypeTree(const TypeTree&) = delete;
    TypeTree& operator=(const TypeTree&) = delete;

    // The node at the dotted path of field names below root (the root's own name is not part of
    // the path); null when a name is missing.
    static const TypeTree* FindByPath(const TypeTree& root, const char* path);
    // Byte size, name, type, version, the alignment flag and the children, pairwise in order.
    static bool Equals(const TypeTree& a, const TypeTree& b);

    // Back to a default node without children.
    void Reset();

    TypeTreeList m_Children;
    TypeTree* m_Father = nullptr;
    TypeTreeString m_Type;
    TypeTreeString m_Name;
    int m_ByteSize = -1;           // -1 when variable
    int m_Index = -1;              // depth-first creation order
    int m_IsArray = 0;
    int m_Version = 1;
    TransferMetaFlags m_MetaFlags = kNoTransferFlags;
    int m_ByteOffset = -1;         // offset inside the described object, -1 outside it
    void* m_DataPointer = nullptr; // address of the field while the tree was built
};
