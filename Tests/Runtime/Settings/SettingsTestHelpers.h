#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"

// A manager made by its class factory and placed in its manager-context slot, deleted with the test.
template<class T>
class ManagerInSlot
{
public:
    explicit ManagerInSlot(int slot)
        : m_Manager(static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        SetManagerPtrInContext(slot, m_Manager);
    }
    ~ManagerInSlot() { DeleteObject(m_Manager); }
    ManagerInSlot(const ManagerInSlot&) = delete;
    ManagerInSlot& operator=(const ManagerInSlot&) = delete;

    T& operator*() const { return *m_Manager; }
    T* operator->() const { return m_Manager; }

private:
    T* m_Manager;
};

// The object's binary form, as its TransferWrite produces it.
inline std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Reads the bytes into the object; returns the number of bytes consumed.
inline size_t ReadObject(Object& object, const std::vector<uint8_t>& source)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(source.data(), source.data() + source.size());
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead transfer(kNoTransferOptions);
    transfer.GetCachedReader().InitRead(cacher, 0, bytes.size());
    object.TransferRead(transfer);
    return transfer.GetCachedReader().End();
}

inline void BuildTypeTree(Object& object, TypeTree& tree)
{
    GenerateTypeTree transfer(tree, kNoTransferOptions, &object, object.GetRuntimeMemorySize());
    object.GenerateTypeTree(transfer);
}

inline std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}

// Little-endian building blocks of hand-made fixtures.
class ByteWriter
{
public:
    ByteWriter& Int(int32_t value) { return Raw(&value, 4); }
    ByteWriter& UInt(uint32_t value) { return Raw(&value, 4); }
    ByteWriter& Float(float value) { return Raw(&value, 4); }
    ByteWriter& Bool(bool value)
    {
        m_Bytes.push_back(value ? 1 : 0);
        return *this;
    }
    ByteWriter& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    // Length, bytes, alignment.
    ByteWriter& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Raw(text.data(), text.size());
        return Align();
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    ByteWriter& Raw(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }

    std::vector<uint8_t> m_Bytes;
};

// A fresh Library folder for the standard user defaults, removed with the test.
class TemporaryLibraryFolder
{
public:
    TemporaryLibraryFolder();
    ~TemporaryLibraryFolder();
    TemporaryLibraryFolder(const TemporaryLibraryFolder&) = delete;
    TemporaryLibraryFolder& operator=(const TemporaryLibraryFolder&) = delete;

private:
    EngineString m_Folder;
};

// A controllable real-time clock for the time manager.
void SetFakeRealtime(double seconds);
void AdvanceFakeRealtime(double seconds);
void InstallFakeRealtime();
void UninstallFakeRealtime();
