#pragma once

#include "Runtime/Serialize/Transfer/SerializeTraits.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"

// The type-tree builder transfer: describes every field as a node under the root it fills.
// Byte sizes are fixed sizes without alignment padding; any array makes every enclosing node
// variable-sized (-1).
class GenerateTypeTree
{
public:
    // objectAddress and objectSize give the described object, for the nodes' byte offsets.
    GenerateTypeTree(TypeTree& root, TransferOptions options, const void* objectAddress, int objectSize);
    GenerateTypeTree(const GenerateTypeTree&) = delete;
    GenerateTypeTree& operator=(const GenerateTypeTree&) = delete;

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    TransferOptions GetOptions() const { return m_Options; }

    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        BeginTransfer(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    TypeTree* BeginTransfer(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeName, void* sizeField, TransferMetaFlags metaFlags);
    void EndArrayTransfer();
    void SetVersion(int version);
    // Marks the last field so far as followed by alignment.
    void Align();

    template<class T>
    void TransferBasicData(T&) { m_Current->m_ByteSize = static_cast<int>(sizeof(T)); }

    template<class String>
    void TransferString(String&)
    {
        int32_t size = 0;
        char element = 0;
        BeginArrayTransfer("Array", "Array", &size, kMetaFlagHidden);
        Transfer(element, "data");
        EndArrayTransfer();
        Align();
    }

    template<class Container>
    void TransferSTLStyleArray(Container&)
    {
        int32_t size = 0;
        typename Container::value_type element{};
        BeginArrayTransfer("Array", "Array", &size, kNoTransferFlags);
        Transfer(element, "data");
        EndArrayTransfer();
    }

    template<class Container>
    void TransferSTLStyleSet(Container& data) { TransferSTLStyleArray(data); }

    template<class Container>
    void TransferSTLStyleMap(Container&)
    {
        int32_t size = 0;
        std::pair<typename Container::key_type, typename Container::mapped_type> element{};
        BeginArrayTransfer("Array", "Array", &size, kNoTransferFlags);
        Transfer(element, "data");
        EndArrayTransfer();
    }

    // The two ints of a persistent pointer. Returns false: the field is not changed.
    bool TransferPPtr(int32_t& instanceID);

    void TransferTypelessDataSize(int32_t& size, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    void TransferTypelessDataBytes(int32_t, void*) {}

private:
    TransferOptions m_Options;
    TypeTree& m_Root;
    TypeTree* m_Current = nullptr;
    const char* m_ObjectAddress;
    int m_ObjectSize;
    int m_NextIndex = 0;
};
