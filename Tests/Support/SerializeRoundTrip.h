#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"

class Object;
class PersistentIdentifierMapper;

// Binary transfers into and out of byte vectors, and the hand-made byte fixtures they are
// checked against.

// The bytes of a binary write: write(transfer) runs with a StreamedBinaryWrite over memory. A
// mapper given converts the persistent pointers of a serialized-file write.
template<class Write>
std::vector<uint8_t> WriteBytesWith(Write&& write, TransferOptions options = kNoTransferOptions,
                                    PersistentIdentifierMapper* mapper = nullptr)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(options, mapper);
    transfer.GetCachedWriter().InitWrite(cacher);
    write(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A binary read of the bytes: read(transfer) runs with a StreamedBinaryRead over them. Returns
// the number of bytes consumed. A mapper given converts the persistent pointers of a
// serialized-file read.
template<class Read>
size_t ReadBytesWith(const std::vector<uint8_t>& source, Read&& read, TransferOptions options = kNoTransferOptions,
                     PersistentIdentifierMapper* mapper = nullptr)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(source.data(), source.data() + source.size());
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, options, mapper);
    transfer.InitRead(cacher, 0, bytes.size());
    read(transfer);
    return transfer.End();
}

// One structure through its transfer function.
template<class T>
std::vector<uint8_t> WriteToBytes(T& data, TransferOptions options = kNoTransferOptions,
                                  PersistentIdentifierMapper* mapper = nullptr)
{
    return WriteBytesWith([&data](StreamedBinaryWrite& transfer) { data.Transfer(transfer); }, options, mapper);
}

template<class T>
size_t ReadFromBytes(T& data, const std::vector<uint8_t>& source, TransferOptions options = kNoTransferOptions,
                     PersistentIdentifierMapper* mapper = nullptr)
{
    return ReadBytesWith(source, [&data](StreamedBinaryRead& transfer) { data.Transfer(transfer); }, options, mapper);
}

// An object through its own operations, TransferWrite and TransferRead (BuildObjectTypeTree
// gives its type tree).
std::vector<uint8_t> WriteObject(Object& object);
size_t ReadObject(Object& object, const std::vector<uint8_t>& source);

// Little-endian building blocks of hand-made fixtures.
inline void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
}

// Length, characters, then zeros up to a multiple of 4 bytes, as a string field is stored.
inline void AppendAlignedString(std::vector<uint8_t>& bytes, const std::string& text)
{
    AppendInt(bytes, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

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
    ByteWriter& Byte(uint8_t value) { return Raw(&value, 1); }
    // Any three-float vector: x, y, z.
    template<class Vector3>
    ByteWriter& Vector(const Vector3& v)
    {
        return Float(v.x).Float(v.y).Float(v.z);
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
