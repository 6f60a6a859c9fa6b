#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"

namespace NetKit
{
// Packets on their way from the service thread to the caller: a record each and, in one buffer,
// their bytes. Batches are swapped whole, so that neither side allocates per packet and every
// packet the caller is handed is made on the caller's own thread.
class PacketBatch
{
public:
    struct Record
    {
        PeerAddress sender;
        PeerGuid guid;
        size_t offset = 0;
        size_t length = 0;
    };

    bool IsEmpty() const { return m_Records.empty(); }
    size_t GetCount() const { return m_Records.size(); }
    size_t GetByteCount() const { return m_Bytes.size(); }
    const Record& GetRecord(size_t index) const { return m_Records[index]; }
    const uint8_t* GetBytes(const Record& record) const { return m_Bytes.data() + record.offset; }

    // A packet of the length at the end; the bytes to fill, valid until the next Add.
    uint8_t* Add(const PeerAddress& sender, const PeerGuid& guid, size_t length);
    void Add(const PeerAddress& sender, const PeerGuid& guid, const uint8_t* data, size_t length);
    // Takes back the last Add.
    void DropLast();
    // Drops the packets of the sender with the GUID, keeping the others in order.
    void DropFrom(const PeerAddress& sender, const PeerGuid& guid);
    // Moves the other batch's packets behind these; the other is left empty.
    void TakeAll(PacketBatch& other);
    void Swap(PacketBatch& other);
    // Empty, keeping the buffers.
    void Clear();

private:
    NetVector<Record> m_Records;
    NetBytes m_Bytes;
};
}
