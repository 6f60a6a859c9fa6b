/*
 * Turns values into bits on a stream and back, plainly or as changes against the record of an
 * earlier pass. In delta mode the value methods, raw bytes apart, take the old value at a cursor
 * in the previous record, put a change bit and perhaps the value on the stream, and append what
 * the next pass must compare with to the new record. Records carry no tags, so a pass has to make
 * the same calls in the same order as the pass that made its previous record, and the reader the
 * same as the writer. Small integers, and floats being read, share one scalar path; floats being
 * written in delta mode take a path of their own that applies tolerances and works on whole runs.
 * Failures only gather in flags, which the caller looks at afterwards.
 */
#include "Runtime/Network/NetworkStateSerializer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/NetKit/StringCompressor.h"
#include "Runtime/Math/SimdFloat4.h"

namespace
{
constexpr size_t kViewIDRecordSize = 12;

// The word order here has to match ViewIDFromRecord. The copy goes through an array of words
// because a byte record need not be aligned for 32-bit access.
void ViewIDToRecord(const NetworkViewID& id, uint8_t (&record)[kViewIDRecordSize])
{
    const uint32_t words[3] = {id.GetLevelPrefix(), id.GetIDValue(), id.GetType()};
    std::memcpy(record, words, sizeof(words));
}

NetworkViewID ViewIDFromRecord(const uint8_t (&record)[kViewIDRecordSize])
{
    uint32_t words[3];
    std::memcpy(words, record, sizeof(words));
    return NetworkViewID(words[0], words[1], words[2]);
}
}

void NetworkStateSerializer::WriteScalar(NetKit::BitStream& stream, ScalarKind kind, const void* value)
{
    switch (kind)
    {
    case kScalarChar:
        stream.WriteUInt8(*static_cast<const uint8_t*>(value));
        break;
    case kScalarShort:
        stream.WriteInt16(*static_cast<const int16_t*>(value));
        break;
    case kScalarInt:
        stream.WriteInt32(*static_cast<const int32_t*>(value));
        break;
    case kScalarFloat:
        stream.WriteFloat(*static_cast<const float*>(value));
        break;
    }
}

// The kind must match the one the writer used, since nothing on the stream names it. A kind
// outside the enum reads nothing and counts as a failed read.
bool NetworkStateSerializer::ReadScalar(NetKit::BitStream& stream, ScalarKind kind, void* value)
{
    switch (kind)
    {
    case kScalarChar:
        return stream.ReadUInt8(*static_cast<uint8_t*>(value));
    case kScalarShort:
        return stream.ReadInt16(*static_cast<int16_t*>(value));
    case kScalarInt:
        return stream.ReadInt32(*static_cast<int32_t*>(value));
    case kScalarFloat:
        return stream.ReadFloat(*static_cast<float*>(value));
    }
    return false;
}

// Unlike TakePrevious, which steps over a fixed size even when the record is too short, this
// leaves the cursor alone when not even the 4-byte length is there. A record entry for "abc" moves
// it by 7: four bytes of length and three of text.
EngineString NetworkStateSerializer::TakePreviousString()
{
    if (m_PreviousCursor > m_PreviousLength || m_PreviousLength - m_PreviousCursor < 4)
        return EngineString();
    uint32_t length = 0;
    std::memcpy(&length, m_Previous + m_PreviousCursor, sizeof(length));
    m_PreviousCursor += sizeof(length);
    EngineString text;
    // A length larger than what is left gives an empty text. The cursor still moves by that length
    // and so ends beyond the record, which makes later takes find nothing and fall back to zeros
    // or an empty text.
    if (length <= m_PreviousLength - m_PreviousCursor)
        text.assign(reinterpret_cast<const char*>(m_Previous + m_PreviousCursor), length);
    m_PreviousCursor += length;
    return text;
}

void NetworkStateSerializer::AppendString(const EngineString& text)
{
    const uint32_t length = static_cast<uint32_t>(text.size());
    Append(&length, sizeof(length));
    Append(text.data(), text.size());
}

// A change bit would cost as much as the value itself, so the bit always travels. In delta mode a
// repeated value therefore puts a bit on the stream and still leaves GetWritten as it was.
void NetworkStateSerializer::SerializeBool(bool& value)
{
    if (!IsDelta())
    {
        if (m_Reading)
        {
            if (!m_Stream.ReadBit(value))
                m_OK = false;
            return;
        }
        m_Stream.WriteBit(value);
        m_Written = true;
        return;
    }
    uint8_t previousByte = 0;
    TakePrevious(&previousByte, 1);
    const bool previous = previousByte != 0;
    if (m_Reading)
    {
        if (!m_Stream.ReadBit(value))
        {
            m_OK = false;
            value = previous;
        }
    }
    else
    {
        m_Stream.WriteBit(value);
        if (value != previous)
            m_Written = true;
    }
    // Done for reading and writing alike, after a failed read too, so that the new record keeps
    // its one byte here and later entries stay in their places.
    const uint8_t byte = value ? 1 : 0;
    Append(&byte, 1);
}

void NetworkStateSerializer::SerializeScalar(ScalarKind kind, void* value, size_t size)
{
    if (!IsDelta())
    {
        if (m_Reading)
        {
            if (!ReadScalar(m_Stream, kind, value))
                m_OK = false;
            return;
        }
        WriteScalar(m_Stream, kind, value);
        m_Written = true;
        return;
    }
    // Four bytes hold the largest kind, so size must not exceed 4. Where the previous record is
    // too short the old value is zero: a first int of 0 then costs just the change bit 0, while a
    // first 7 sends the bit 1 and the value.
    uint8_t previous[4];
    TakePrevious(previous, size);
    if (m_Reading)
    {
        bool changed = false;
        if (!m_Stream.ReadBit(changed))
        {
            m_OK = false;
            std::memcpy(value, previous, size);
        }
        else if (!changed)
            std::memcpy(value, previous, size);
        else if (!ReadScalar(m_Stream, kind, value))
            m_OK = false;
        Append(value, size);
        return;
    }
    const bool changed = std::memcmp(value, previous, size) != 0;
    m_Stream.WriteBit(changed);
    if (!changed)
    {
        Append(previous, size);
        return;
    }
    WriteScalar(m_Stream, kind, value);
    Append(value, size);
    m_Written = true;
}

// The record keeps the value last sent, not the current one, so slow drift adds up until it is
// sent. With a tolerance of 0.1 and 1.0 sent, 1.06 keeps 1.0 in the record; a following 1.12 is
// compared with 1.0, not 1.06, and goes out.
void NetworkStateSerializer::WriteFloatChanges(const float* values, const float* maxDeltas, size_t count)
{
    // The bytes start out undefined, so each of the count slots must be filled below, by a group
    // of four or by the single-value loop. Growing once also keeps this pointer valid, as nothing
    // else is appended before the run is done.
    uint8_t* const record = m_NewState->append_uninitialized(count * sizeof(float));
    // The values whose previous one the record holds; the rest compare against 0.
    const size_t recorded = m_PreviousCursor < m_PreviousLength
                                ? std::min(count, (m_PreviousLength - m_PreviousCursor) / sizeof(float))
                                : 0;
    const uint8_t* const previous = recorded != 0 ? m_Previous + m_PreviousCursor : nullptr;
    // Moves over the whole run even where the record ended early. With 8 bytes left and three
    // floats, recorded is 2, the third float compares with 0 and the cursor ends past the record.
    m_PreviousCursor += count * sizeof(float);
    // Over runs of values: first which values changed and what the record keeps, four values at
    // a time where the previous record holds them, then each value's code (the change bit 0, or
    // the change bit 1 and the value's 32 bits) to the stream.
    constexpr size_t kRun = 16;
    static_assert(kRun <= NetKit::BitStream::kMostMarked, "a run's codes go to the stream at once");
    uint32_t anyChanged = 0;
    for (size_t first = 0; first < count; first += kRun)
    {
        const size_t length = std::min(kRun, count - first);
        uint32_t changed = 0;
        size_t i = 0;
        for (; i + 4 <= length && first + i + 4 <= recorded; i += 4)
            changed |= ChangesOfFour(values, maxDeltas, previous, record, first + i, m_NonFinite) << i;
        // A shorter rest of a run the record holds whole: its last four values, the lanes done
        // already giving the same record values and change bits again.
        if (i < length && length >= 4 && first + length <= recorded)
        {
            // For a run of 7 the loop above did values 0 to 3 and this does 3 to 6, shifted by 3.
            // Value 3 is worked out twice from the same inputs, so the OR changes nothing.
            changed |= ChangesOfFour(values, maxDeltas, previous, record, first + length - 4, m_NonFinite) << (length - 4);
            i = length;
        }
        for (; i < length; ++i)
        {
            const size_t index = first + i;
            float last = 0.0f;
            if (index < recorded)
                std::memcpy(&last, previous + index * sizeof(float), sizeof(last));
            const float value = values[index];
            const float maxDelta = maxDeltas[index];
            // Not below the tolerance: a value that is not finite moves.
            const bool moved = maxDelta <= 0.0f || !(std::fabs(value - last) < maxDelta);
            // Tested apart from moved, because a tolerance of 0 or below marks ordinary values as
            // moved too.
            m_NonFinite |= std::isfinite(value) ? 0u : 1u;
            const float kept = moved ? value : last;
            std::memcpy(record + index * sizeof(float), &kept, sizeof(kept));
            changed |= static_cast<uint32_t>(moved) << i;
        }
        anyChanged |= changed;
        // Every value of a moving object usually changes: each code is then the change bit 1 and
        // the value's 32 bits.
        if (changed == (uint32_t(1) << length) - 1)
        {
            // A run is at most 16 long, so the shift in the test stays within 32 bits; three moved
            // values give a mask of 7.
            m_Stream.WriteMarkedFloats(values + first, length);
            continue;
        }
        WriteFloatCodes(values + first, changed, length);
    }
    if (anyChanged != 0)
        m_Written = true;
}

void NetworkStateSerializer::WriteFloatCodes(const float* values, uint32_t changed, size_t count)
{
    // Room for the longest case, 33 bits for each value.
    NetKit::BitStream::Appender codes(m_Stream, count * 33);
    for (size_t i = 0; i < count; ++i)
    {
        const uint64_t moved = (changed >> i) & 1;
        uint32_t bits;
        std::memcpy(&bits, values + i, sizeof(bits));
        // Codes sit at the top of the 64-bit word: the change bit at bit 63, the float in bits 62
        // to 31. For 1.0f, whose bits are 0x3F800000, that is 0x9FC0000000000000 with length 33.
        // For an unmoved value the mask is 0 and the length 1, so one 0 bit goes out without a
        // branch.
        codes.Append((uint64_t(0) - moved) & ((uint64_t(1) << 63) | (uint64_t(bits) << 31)), 1 + 32 * moved);
    }
}

void NetworkStateSerializer::SerializeChar(char& value)
{
    SerializeScalar(kScalarChar, &value, sizeof(value));
}

void NetworkStateSerializer::SerializeShort(int16_t& value)
{
    SerializeScalar(kScalarShort, &value, sizeof(value));
}

void NetworkStateSerializer::SerializeInt(int32_t& value)
{
    SerializeScalar(kScalarInt, &value, sizeof(value));
}

void NetworkStateSerializer::SerializeFloat(float& value, float maxDelta)
{
    // The common cases, a state being written, go straight to the stream.
    if (!m_Reading)
    {
        if (IsDelta())
            WriteFloatChanges(&value, &maxDelta, 1);
        else
        {
            m_Stream.WriteFloat(value);
            m_NonFinite |= std::isfinite(value) ? 0u : 1u;
            m_Written = true;
        }
        return;
    }
    SerializeScalar(kScalarFloat, &value, sizeof(value));
}

void NetworkStateSerializer::SerializeFloatsInTurn(float* values, const float* maxDeltas, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        SerializeFloat(values[i], maxDeltas[i]);
}

// Goes through an array so the components share the run code. Writing leaves the array untouched,
// so the assignment at the end then gives back the same vector; it matters when reading.
void NetworkStateSerializer::SerializeVector3(Vector3f& value, float maxDelta)
{
    float values[3] = {value.x, value.y, value.z};
    const float maxDeltas[3] = {maxDelta, maxDelta, maxDelta};
    SerializeFloats(values, maxDeltas, 3);
    value = Vector3f(values[0], values[1], values[2]);
}

void NetworkStateSerializer::SerializeQuaternion(Quaternionf& value, float maxDelta)
{
    float values[4] = {value.x, value.y, value.z, value.w};
    const float maxDeltas[4] = {maxDelta, maxDelta, maxDelta, maxDelta};
    SerializeFloats(values, maxDeltas, 4);
    value = Quaternionf(values[0], values[1], values[2], values[3]);
}

void NetworkStateSerializer::SerializeViewID(NetworkViewID& value)
{
    if (!IsDelta())
    {
        if (m_Reading)
        {
            // Read into a local so that a failed read leaves the caller's ID whole.
            NetworkViewID read;
            if (read.Read(m_Stream))
                value = read;
            else
                m_OK = false;
            return;
        }
        if (!value.Write(m_Stream))
            m_OK = false;
        m_Written = true;
        return;
    }
    uint8_t previousBytes[kViewIDRecordSize];
    TakePrevious(previousBytes, sizeof(previousBytes));
    const NetworkViewID previous = ViewIDFromRecord(previousBytes);
    if (m_Reading)
    {
        bool changed = false;
        if (!m_Stream.ReadBit(changed))
        {
            m_OK = false;
            value = previous;
        }
        else if (!changed)
            value = previous;
        else
        {
            NetworkViewID read;
            if (read.Read(m_Stream))
                value = read;
            else
                m_OK = false;
        }
    }
    else
    {
        const bool changed = value != previous;
        m_Stream.WriteBit(changed);
        if (changed)
        {
            // The change bit is already on the stream when this fails, so a reader would look for
            // an ID that is not there. The caller has to check IsOK before sending.
            if (!value.Write(m_Stream))
                m_OK = false;
            m_Written = true;
        }
    }
    uint8_t record[kViewIDRecordSize];
    ViewIDToRecord(value, record);
    Append(record, sizeof(record));
}

void NetworkStateSerializer::SerializeString(EngineString& value)
{
    const NetKit::StringCompressor& compressor = NetKit::StringCompressor::Get();
    if (!IsDelta())
    {
        if (m_Reading)
        {
            NetKit::NetString decoded;
            if (compressor.DecodeString(m_Stream, kStringLimit, decoded))
                value.assign(decoded.data(), decoded.size());
            else
                value.clear();
            return;
        }
        compressor.EncodeString(value.data(), value.size(), kStringLimit, m_Stream);
        m_Written = true;
        return;
    }
    const EngineString previous = TakePreviousString();
    if (m_Reading)
    {
        bool changed = false;
        NetKit::NetString decoded;
        // Decoding is tried only after a change bit of 1 was read. A missing bit, a 0 and a failed
        // decode all end in the previous text.
        if (m_Stream.ReadBit(changed) && changed && compressor.DecodeString(m_Stream, kStringLimit, decoded))
            value.assign(decoded.data(), decoded.size());
        else
            value = previous;
        AppendString(value);
        return;
    }
    const bool changed = value != previous;
    m_Stream.WriteBit(changed);
    if (!changed)
    {
        AppendString(previous);
        return;
    }
    compressor.EncodeString(value.data(), value.size(), kStringLimit, m_Stream);
    // The record takes the whole text even where kStringLimit shortened what travelled, so an
    // unchanged long text compares equal on the next pass.
    AppendString(value);
    m_Written = true;
}

// Nothing is compared, so a write counts as written each time, in delta mode as well, even with a
// length of 0.
void NetworkStateSerializer::SerializeBytes(uint8_t* buffer, size_t length)
{
    if (m_Reading)
    {
        if (!m_Stream.ReadBytes(buffer, length))
            m_OK = false;
        return;
    }
    m_Stream.WriteBytes(buffer, length);
    m_Written = true;
}
