#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Mesh/MeshSerializeTraits.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/dynamic_array.h"

// Bit streams of fixed-width items: each item takes the vector's bit count, written least
// significant bit first, filling every byte from its lowest bit up; items may straddle bytes.
// Three forms: floats quantised over their range, unsigned integers of the width the largest
// value needs, and unit quaternions in 32 bits.

// The most bits an item of the float and integer forms takes.
inline constexpr int kMaxPackedBits = 32;

// Floats: item q stands for q / ((1 / range) * (2^bits - 1)) + start.
class PackedFloatVector
{
public:
    // Packs chunkCount groups of itemsPerChunk consecutive floats, each group stride bytes after
    // the previous. start and range are the smallest value and the span; adjustToRange adds
    // ceil(log2(range)) bits to the base count (capped at 32; a zero range keeps the base count).
    // Values are truncated, not rounded, to their bit count.
    void PackFloats(const float* data, int itemsPerChunk, int stride, int chunkCount, int bitSize, bool adjustToRange);
    // Writes chunkCount groups (all items for -1) of itemsPerChunk floats stride bytes apart,
    // starting with item start.
    void UnpackFloats(float* data, int itemsPerChunk, int stride, int start = 0, int chunkCount = -1) const;

    uint32_t GetNumItems() const { return m_NumItems; }
    float GetRange() const { return m_Range; }
    float GetStart() const { return m_Start; }
    int GetBitSize() const { return m_BitSize; }
    const dynamic_array<uint8_t>& GetData() const { return m_Data; }
    // Whether the stored items fit the bit size and the bytes: at most 32 bits, enough data.
    bool IsConsistent() const;
    void Clear();

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

private:
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    dynamic_array<uint8_t> m_Data{kMemVertexData};
    uint8_t m_BitSize = 0;
};

// Unsigned integers in the fewest bits that hold the largest of them.
class PackedIntVector
{
public:
    void PackInts(const uint32_t* data, size_t count);
    void PackInts(const uint16_t* data, size_t count);
    // Writes all items.
    void UnpackInts(uint32_t* data) const;
    void UnpackInts(uint16_t* data) const;

    uint32_t GetNumItems() const { return m_NumItems; }
    int GetBitSize() const { return m_BitSize; }
    const dynamic_array<uint8_t>& GetData() const { return m_Data; }
    bool IsConsistent() const;
    void Clear();

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

private:
    template<class T>
    void Pack(const T* data, size_t count);
    template<class T>
    void Unpack(T* data) const;

    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data{kMemVertexData};
    uint8_t m_BitSize = 0;
};

// Unit quaternions in 32 bits each: the index of the largest component and its sign in 3 bits,
// then the other three components in 9, 10 and 10 bits (9 for the one after the largest).
class PackedQuatVector
{
public:
    void PackQuats(const Quaternionf* data, size_t count);
    void UnpackQuats(Quaternionf* data) const;

    uint32_t GetNumItems() const { return m_NumItems; }
    const dynamic_array<uint8_t>& GetData() const { return m_Data; }
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }

private:
    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data{kMemVertexData};
};

template<>
struct SerializeTraits<PackedFloatVector> : MeshRecordSerializeTraits<PackedFloatVector, 20, false> {};
template<>
struct SerializeTraits<PackedIntVector> : MeshRecordSerializeTraits<PackedIntVector, 12, false> {};
template<>
struct SerializeTraits<PackedQuatVector> : MeshRecordSerializeTraits<PackedQuatVector, 8, false> {};
