#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/SimdFloat4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/EngineString.h"

// A state record: the values of one serialization pass in call order, each in host byte order
// (bool and char one byte, short two, int and float four, a view ID twelve as level prefix, ID
// and type, a string its 32-bit length and its bytes). Records stay on the peer that made them.
typedef dynamic_array<uint8_t> NetworkStateRecord;

// Writes values to a bit stream or reads them back, either plainly or, with a new-state record,
// as changes against a previous record: each value then travels behind a change bit, and only
// when it differs from the last value that was actually sent. The serializer owns none of the
// buffers it works on.
//
// Reads never fail loudly: a stream that runs short clears IsOK (strings excepted) and leaves the
// old value (plain) or the previous one (delta). Callers check IsOK after a batch of reads.
class NetworkStateSerializer
{
public:
    // Texts of this many bytes or more travel as their first whole UTF-8 characters below it.
    static constexpr uint32_t kStringLimit = 4096;

    // Delta mode: compares with (and, reading, falls back to) the previous record, appending each
    // value to the new one.
    NetworkStateSerializer(NetKit::BitStream& stream, NetworkStateRecord& newState, const uint8_t* previous,
                           size_t previousLength, bool reading)
        : m_Stream(stream), m_Previous(previous), m_PreviousLength(previous != nullptr ? previousLength : 0),
          m_NewState(&newState), m_Reading(reading)
    {
    }
    // Plain mode: no change bits, no records.
    NetworkStateSerializer(NetKit::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading) {}

    // One bit in both modes, with no change bit; in delta mode it counts as written only when it
    // differs from the previous value.
    void SerializeBool(bool& value);
    void SerializeChar(char& value);
    void SerializeShort(int16_t& value);
    void SerializeInt(int32_t& value);
    // Changed when the difference to the previous value is not below maxDelta; a maxDelta of 0 or
    // below counts every value as changed.
    void SerializeFloat(float& value, float maxDelta);
    // A run of floats, each with its own tolerance: the same as SerializeFloat on each in turn.
    void SerializeFloats(float* values, const float* maxDeltas, size_t count)
    {
        // Inline: a delta write, the common case, then costs one call.
        if (IsDelta() && !m_Reading)
            WriteFloatChanges(values, maxDeltas, count);
        else
            SerializeFloatsInTurn(values, maxDeltas, count);
    }
    // SerializeFloats on a run whose length is known when compiled. Writing against a previous
    // record that holds the whole run is inline and without loops: a transform's state takes
    // this way on every pass.
    template<size_t kCount>
    [[gnu::always_inline]] void SerializeFloats(float (&values)[kCount], const float (&maxDeltas)[kCount])
    {
        static_assert(kCount >= 4 && kCount <= NetKit::BitStream::kMostMarked, "the run goes to the stream at once");
        if (IsDelta() && !m_Reading && HoldsPrevious(kCount * sizeof(float)))
            WriteRecordedFloatChanges<kCount>(values, maxDeltas);
        else
            SerializeFloats(values, maxDeltas, kCount);
    }
    // Each component as a float of its own, with its own change bit.
    void SerializeVector3(Vector3f& value, float maxDelta);
    void SerializeQuaternion(Quaternionf& value, float maxDelta);
    // The compact form. An ID the compact form cannot hold is not written and clears IsOK, so that
    // the message holding it can be dropped.
    void SerializeViewID(NetworkViewID& value);
    // The string compressor's form with kStringLimit; a text that cannot be decoded reads as
    // empty (plain) or as the previous text (delta). Never touches IsOK.
    void SerializeString(EngineString& value);
    // A raw run of bytes at the current bit position, without change bit or record entry. A read
    // of zero bytes succeeds anywhere; a longer one clears IsOK when the stream is short.
    void SerializeBytes(uint8_t* buffer, size_t length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    // At least one value counted as changed, or was written in plain mode.
    bool GetWritten() const { return m_Written; }
    bool IsOK() const { return m_OK; }
    // Writing, a float written was infinite or NaN: a peer could not apply it, and in delta mode
    // it counts as changed.
    bool HasNonFinite() const { return m_NonFinite != 0; }

private:
    enum ScalarKind
    {
        kScalarChar,
        kScalarShort,
        kScalarInt,
        kScalarFloat
    };

    static void WriteScalar(NetKit::BitStream& stream, ScalarKind kind, const void* value);
    static bool ReadScalar(NetKit::BitStream& stream, ScalarKind kind, void* value);
    bool IsDelta() const { return m_NewState != nullptr; }
    // Any kind in plain mode and when reading; writing in delta mode compares the bytes, so floats,
    // which change by their tolerance, take WriteFloatChanges instead.
    void SerializeScalar(ScalarKind kind, void* value, size_t size);
    // Delta writing of a run of floats: for each its change bit, and the value when it moved by
    // its tolerance or more; the new record grows once for the whole run.
    void WriteFloatChanges(const float* values, const float* maxDeltas, size_t count);
    // WriteFloatChanges on a run of kCount values whose previous ones the record holds.
    template<size_t kCount>
    [[gnu::always_inline]] void WriteRecordedFloatChanges(const float* values, const float* maxDeltas)
    {
        uint8_t* const record = m_NewState->append_uninitialized(kCount * sizeof(float));
        const uint8_t* const previous = m_Previous + m_PreviousCursor;
        m_PreviousCursor += kCount * sizeof(float);
        uint32_t changed = 0;
#pragma GCC unroll 8
        for (size_t index = 0; index + 4 <= kCount; index += 4)
            changed |= ChangesOfFour(values, maxDeltas, previous, record, index, m_NonFinite) << index;
        // A rest shorter than four: the last four values, the lanes done already giving the same
        // record values and change bits again.
        if constexpr (kCount % 4 != 0)
            changed |= ChangesOfFour(values, maxDeltas, previous, record, kCount - 4, m_NonFinite) << (kCount - 4);
        if (changed == (uint32_t(1) << kCount) - 1)
            m_Stream.WriteMarkedFloats(values, kCount);
        else
            WriteFloatCodes(values, changed, kCount);
        if (changed != 0)
            m_Written = true;
    }
    // Four values from the index on: which moved by their tolerance or more (bit i for value
    // index + i; a value that is not finite always moves, and sets its bit in notFinite too),
    // each of them or else its previous value to the record.
    static uint32_t ChangesOfFour(const float* values, const float* maxDeltas, const uint8_t* previous, uint8_t* record,
                                  size_t index, uint32_t& notFinite)
    {
        const Simd::float4 value = Simd::Load(values + index);
        const Simd::float4 maxDelta = Simd::Load(maxDeltas + index);
        const Simd::float4 last = Simd::Load(reinterpret_cast<const float*>(previous + index * sizeof(float)));
        const Simd::mask4 moved = Simd::Either(Simd::LessEqual(maxDelta, Simd::Splat(0.0f)),
                                               Simd::NotLess(Simd::Abs(Simd::Sub(value, last)), maxDelta));
        notFinite |= Simd::MaskBits(Simd::NotFinite(value));
        Simd::Store(reinterpret_cast<float*>(record + index * sizeof(float)), Simd::Select(moved, value, last));
        return Simd::MaskBits(moved);
    }
    // The codes of count values (at most kMostMarked), bit i of changed telling whether value i
    // moved: the change bit 0, or the change bit 1 and the value's 32 bits.
    void WriteFloatCodes(const float* values, uint32_t changed, size_t count);
    // Whether the previous record holds size bytes from the cursor.
    bool HoldsPrevious(size_t size) const
    {
        return m_PreviousCursor <= m_PreviousLength && size <= m_PreviousLength - m_PreviousCursor;
    }
    // SerializeFloat on each value in turn.
    void SerializeFloatsInTurn(float* values, const float* maxDeltas, size_t count);
    // The previous value at the cursor, which advances by its size; zero bytes where the record
    // is too short. Both this and Append are inline so that a value of known size costs a move,
    // not a call.
    void TakePrevious(void* value, size_t size)
    {
        if (HoldsPrevious(size))
            std::memcpy(value, m_Previous + m_PreviousCursor, size);
        else
            std::memset(value, 0, size);
        m_PreviousCursor += size;
    }
    EngineString TakePreviousString();
    void Append(const void* value, size_t size)
    {
        m_NewState->append(static_cast<const uint8_t*>(value), size);
    }
    void AppendString(const EngineString& text);

    NetKit::BitStream& m_Stream;
    const uint8_t* m_Previous = nullptr;
    size_t m_PreviousLength = 0;
    size_t m_PreviousCursor = 0;
    NetworkStateRecord* m_NewState = nullptr;
    uint32_t m_NonFinite = 0;
    bool m_Written = false;
    bool m_Reading = false;
    bool m_OK = true;
};
