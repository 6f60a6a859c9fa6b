#pragma once

#include <cstdint>
#include <map>

#include "Platform/NetKit/TableMessages.h"
#include "Tools/NetServices/NetService.h"

namespace NetServices
{
// The master server's own messages besides the table service's.
enum MasterServerMessage : uint8_t
{
    kMasterIdentifier = 200, // int32 the row ID of the registration
    kMasterRedirect = 201,   // packed addresses: the new master server, the new NAT facilitator
    kMasterText = 202        // int32 length, then the text
};

// Keeps one table of hosts per game type, in memory: a row update (76) registers or refreshes a
// host and is answered by 200 with its row ID; a removal (77) drops the sender's row; a query
// (75) is answered by the table (78), empty for a type no host registered. The columns are the
// service's four (row ID, last update, system address, system port), the eight a host sends,
// and the host's GUID text.
class MasterServerService : public NetService
{
public:
    static constexpr uint32_t kColumnCount = 13;
    // The columns of every table, in order.
    static NetKit::NetVector<NetKit::TableColumn> HostColumns();

    size_t GetRowCount(const char* gameType) const;
    // The peers that queried, registered or removed a row, while their links last.
    const NetKit::NetVector<NetKit::PeerAddress>& GetClients() const { return m_Clients; }
    // Test commands: a redirect, a table that cannot be read, a text.
    bool SendRedirect(const NetKit::PeerAddress& to, const NetKit::PeerAddress& master,
                      const NetKit::PeerAddress& facilitator);
    bool SendMalformedTable(const NetKit::PeerAddress& to);
    bool SendText(const NetKit::PeerAddress& to, const char* text);

protected:
    void Handle(const NetKit::NetPacket& packet) override;

private:
    void UpdateRow(const NetKit::NetPacket& packet);
    void RemoveRow(const NetKit::NetPacket& packet);
    void AnswerQuery(const NetKit::NetPacket& packet);
    NetKit::Table& TableOf(const NetKit::NetString& gameType);

    std::map<NetKit::NetString, NetKit::Table, std::less<NetKit::NetString>,
             stl_allocator<std::pair<const NetKit::NetString, NetKit::Table>, kMemNetwork>>
        m_Tables;
    NetKit::NetVector<NetKit::PeerAddress> m_Clients;
    uint32_t m_LastRowID = 0;
};
}
