/*
 * Packs packets into one shared byte buffer, with a record per packet holding its offset and
 * length. Records stay in buffer order without gaps, so appending, dropping and merging all come
 * down to moving bytes and adjusting offsets.
 */
#include "Platform/NetKit/PacketBatch.h"

#include <cstring>

namespace NetKit
{
uint8_t* PacketBatch::Add(const PeerAddress& sender, const PeerGuid& guid, size_t length)
{
    Record record;
    record.sender = sender;
    record.guid = guid;
    record.offset = m_Bytes.size();
    record.length = length;
    m_Records.push_back(record);
    m_Bytes.resize(m_Bytes.size() + length);
    // Taken after the resize, which may move the buffer.
    return m_Bytes.data() + record.offset;
}

void PacketBatch::Add(const PeerAddress& sender, const PeerGuid& guid, const uint8_t* data, size_t length)
{
    uint8_t* const bytes = Add(sender, guid, length);
    if (length != 0)
        std::memcpy(bytes, data, length);
}

void PacketBatch::DropLast()
{
    if (m_Records.empty())
        return;
    // The last record's bytes end the buffer, so cutting at its offset removes exactly them.
    m_Bytes.resize(m_Records.back().offset);
    m_Records.pop_back();
}

void PacketBatch::DropFrom(const PeerAddress& sender, const PeerGuid& guid)
{
    size_t kept = 0;
    size_t keptBytes = 0;
    for (const Record& record : m_Records)
    {
        if (record.sender == sender && record.guid == guid)
            continue;
        // Compacts in place: with lengths 4, 6 and 2 and the middle one dropped, the third moves
        // from offset 10 to 4 and 6 bytes remain. Source and target may overlap, hence memmove.
        Record moved = record;
        if (record.length != 0)
            std::memmove(m_Bytes.data() + keptBytes, m_Bytes.data() + record.offset, record.length);
        moved.offset = keptBytes;
        keptBytes += record.length;
        m_Records[kept++] = moved;
    }
    m_Records.resize(kept);
    m_Bytes.resize(keptBytes);
}

void PacketBatch::TakeAll(PacketBatch& other)
{
    if (IsEmpty())
    {
        Swap(other);
        other.Clear();
        return;
    }
    // Read before the insert: with 10 bytes here, an incoming offset of 3 becomes 13.
    const size_t base = m_Bytes.size();
    m_Bytes.insert(m_Bytes.end(), other.m_Bytes.begin(), other.m_Bytes.end());
    for (Record record : other.m_Records)
    {
        record.offset += base;
        m_Records.push_back(record);
    }
    other.Clear();
}

void PacketBatch::Swap(PacketBatch& other)
{
    m_Records.swap(other.m_Records);
    m_Bytes.swap(other.m_Bytes);
}

void PacketBatch::Clear()
{
    m_Records.clear();
    m_Bytes.clear();
}
}
