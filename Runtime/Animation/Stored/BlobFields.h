#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Animation/Eval/Math/Float4.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/Serialize/TransferFunctions.h"

// The stored form of the evaluation library's records, shared by the muscle clip and the
// controller block. Offset references store only their target's fields, arrays their count and
// elements; the type tree gives every record, reference and array its node.
namespace velmoro::blob
{
// The fewest stream bytes of one element.
inline constexpr uint64_t kScalarBytes = 4;
inline constexpr uint64_t kVector2Bytes = 8;
inline constexpr uint64_t kFloat4Bytes = 16;
inline constexpr uint64_t kValueConstantBytes = 16;

// The field kinds of a blob, for one transfer kind: the type tree gives every record, reference
// and array its node; the binary transfers store fields only, and counts before elements.
template<class TransferFunction>
class Fields
{
public:
    static constexpr bool kDescribes = std::is_same_v<TransferFunction, GenerateTypeTree>;
    static constexpr bool kReads = TransferFunction::IsReading();
    static constexpr bool kWrites = TransferFunction::IsWriting();

    Fields(TransferFunction& transfer, memory::Allocator& allocator) : m_Transfer(transfer), m_Allocator(allocator) {}

    void Version(int version) { m_Transfer.SetVersion(version); }
    void Align() { m_Transfer.Align(); }
    TransferFunction& GetTransfer() { return m_Transfer; }
    memory::Allocator& GetAllocator() { return m_Allocator; }

    template<class T>
    void Scalar(T& value, const char* name)
    {
        m_Transfer.Transfer(value, name);
    }

    // A field stored as the 32-bit integer of an enum.
    template<class Enum, class Stored>
    void EnumScalar(Enum& value, const char* name)
    {
        Stored stored = static_cast<Stored>(value);
        m_Transfer.Transfer(stored, name);
        value = static_cast<Enum>(stored);
    }

    template<class Body>
    void Record(const char* name, const char* type, void* data, Body&& body)
    {
        if constexpr (kDescribes)
        {
            m_Transfer.BeginTransfer(name, type, data, kNoTransferFlags);
            body();
            m_Transfer.EndTransfer();
        }
        else
        {
            body();
        }
    }

    void Float4(math::float4& value, const char* name)
    {
        Record(name, "float4", &value, [&] {
            Scalar(value.x, "x");
            Scalar(value.y, "y");
            Scalar(value.z, "z");
            Scalar(value.w, "w");
        });
    }

    void Xform(math::xform& value, const char* name)
    {
        Record(name, "xform", &value, [&] {
            Float4(value.t, "t");
            Float4(value.q, "q");
            Float4(value.s, "s");
        });
    }

    // An offset reference stores its target's fields. A null reference gets a new target from
    // create before a binary transfer; without memory the fields pass through a scratch target.
    template<class T, class Body>
    void Reference(const char* name, const char* type, OffsetPtr<T>& reference, T* (*create)(memory::Allocator&), Body&& body)
    {
        if constexpr (kDescribes)
        {
            T target{};
            m_Transfer.BeginTransfer(name, "OffsetPtr", &reference, kNoTransferFlags);
            Record("data", type, &target, [&] { body(target); });
            m_Transfer.EndTransfer();
        }
        else
        {
            if (reference.IsNull())
                reference.Set(create(m_Allocator));
            T scratch{};
            body(reference.IsNull() ? scratch : *reference);
        }
    }

    // An array of the blob: the count, then the elements, read into count new zeroed elements
    // of the allocator at the given alignment (none for 0). Each element takes at least
    // elementBytes of the stream; a count the bytes left cannot hold reads nothing more.
    template<class T, class Element>
    void Array(const char* name, uint32_t& count, OffsetPtr<T>& elements, uint64_t elementBytes, Element&& element,
               size_t alignment = 4)
    {
        if constexpr (kDescribes)
        {
            Sequence<T>(name, "vector", element);
        }
        else if constexpr (kWrites)
        {
            uint32_t stored = elements.IsNull() ? 0 : count;
            m_Transfer.Transfer(stored, "size");
            T* const data = elements.Get();
            for (uint32_t i = 0; i < stored; ++i)
                element(data[i], "data");
        }
        else
        {
            uint32_t stored = 0;
            m_Transfer.Transfer(stored, "size");
            ReadElements(stored, count, elements, elementBytes, alignment, element);
        }
    }

    // An array of plain values (scalars, Vector2f) read as one block of bytes.
    template<class T>
    void PlainArray(const char* name, uint32_t& count, OffsetPtr<T>& elements, size_t alignment = 4)
    {
        static_assert(std::is_trivially_copyable_v<T>, "a block read needs plain values");
        const auto element = [this](T& value, const char* elementName) { m_Transfer.Transfer(value, elementName); };
        if constexpr (kReads)
        {
            uint32_t stored = 0;
            m_Transfer.Transfer(stored, "size");
            count = 0;
            elements.Set(nullptr);
            if (stored == 0 || !m_Transfer.CheckBytesLeft(uint64_t(stored) * sizeof(T)))
                return;
            T* const data = memory::NewArray<T>(m_Allocator, stored, alignment);
            if (data == nullptr)
            {
                T scratch{};
                for (uint32_t i = 0; i < stored; ++i)
                    element(scratch, "data");
                return;
            }
            m_Transfer.ReadDirect(data, size_t(stored) * sizeof(T));
            if constexpr (std::is_same_v<T, bool>)
            {
                // A stored boolean is any byte; in memory it is 0 or 1.
                uint8_t* const bytes = reinterpret_cast<uint8_t*>(data);
                for (uint32_t i = 0; i < stored; ++i)
                    bytes[i] = bytes[i] != 0 ? 1 : 0;
            }
            count = stored;
            elements.Set(data);
        }
        else
        {
            Array(name, count, elements, sizeof(T), element, alignment);
        }
    }

    // Reads count elements after a count already read; see Array.
    template<class T, class Element>
    void ReadElements(uint32_t stored, uint32_t& count, OffsetPtr<T>& elements, uint64_t elementBytes, size_t alignment,
                      Element&& element)
    {
        count = 0;
        elements.Set(nullptr);
        if (stored == 0 || !m_Transfer.CheckBytesLeft(uint64_t(stored) * elementBytes))
            return;
        T* const data = memory::NewArray<T>(m_Allocator, stored, alignment);
        T scratch{};
        for (uint32_t i = 0; i < stored && !m_Transfer.IsOutOfBounds(); ++i)
            element(data != nullptr ? data[i] : scratch, "data");
        if (data == nullptr)
            return;
        count = stored;
        elements.Set(data);
    }

    // An array of fixed capacity: the count, then the elements. Writing stores the capacity;
    // reading keeps what fits and passes over the rest, and answers false when there was a rest.
    template<class T, size_t Capacity, class Element>
    bool FixedArray(const char* name, T (&values)[Capacity], uint64_t elementBytes, Element&& element)
    {
        if constexpr (kDescribes)
        {
            Sequence<T>(name, "staticvector", element);
            return true;
        }
        else if constexpr (kWrites)
        {
            uint32_t stored = Capacity;
            m_Transfer.Transfer(stored, "size");
            for (T& value : values)
                element(value, "data");
            return true;
        }
        else
        {
            uint32_t stored = 0;
            m_Transfer.Transfer(stored, "size");
            if (!m_Transfer.CheckBytesLeft(uint64_t(stored) * elementBytes))
                return true;
            for (uint32_t i = 0; i < stored; ++i)
            {
                T surplus{};
                element(i < Capacity ? values[i] : surplus, "data");
            }
            return stored <= Capacity;
        }
    }

    template<size_t Capacity>
    void FixedFloats(const char* name, float (&values)[Capacity])
    {
        FixedArray(name, values, kScalarBytes, [this](float& value, const char* element) { Scalar(value, element); });
    }

    // The node of a sequence: its "Array" with the size and one element described as "data".
    template<class T, class Element>
    void Sequence(const char* name, const char* type, Element& element)
    {
        int32_t size = 0;
        T example{};
        m_Transfer.BeginTransfer(name, type, nullptr, kNoTransferFlags);
        m_Transfer.BeginArrayTransfer("Array", "Array", &size, kNoTransferFlags);
        element(example, "data");
        m_Transfer.EndArrayTransfer();
        m_Transfer.EndTransfer();
    }

private:
    TransferFunction& m_Transfer;
    memory::Allocator& m_Allocator;
};

// A value table: its entries, each {m_ID, m_TypeID, m_Type, m_Index}.
template<class BlobFields>
void TransferValueArrayConstant(BlobFields& fields, ValueArrayConstant& constant)
{
    fields.Array("m_ValueArray", constant.m_Count, constant.m_ValueArray, kValueConstantBytes,
                 [&](ValueConstant& value, const char* element) {
                     fields.Record(element, "ValueConstant", &value, [&] {
                         fields.Scalar(value.m_ID, "m_ID");
                         fields.Scalar(value.m_TypeID, "m_TypeID");
                         fields.template EnumScalar<ValueType, uint32_t>(value.m_Type, "m_Type");
                         fields.Scalar(value.m_Index, "m_Index");
                     });
                 });
}

inline ValueArrayConstant* CreateEmptyValueArrayConstant(memory::Allocator& allocator)
{
    return memory::NewRecord<ValueArrayConstant>(allocator, 4);
}
}
