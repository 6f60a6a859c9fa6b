#include "Tools/NetServices/MasterServerService.h"

#include <algorithm>
#include <cstring>

namespace NetServices
{
namespace
{
enum Column : uint32_t
{
    kColumnRowID = 0,
    kColumnLastUpdate = 1,
    kColumnSystemAddress = 2,
    kColumnSystemPort = 3,
    kColumnGUID = 12
};

// The columns a host's row update may set, from index 4 on.
const char* const kHostColumns[] = {"NAT",  "Game name", "Connected players", "Player limit", "Password protected",
                                    "IP address", "Port", "Comment"};

bool IsOwnedBy(const NetKit::TableRow& row, const NetKit::PeerAddress& address)
{
    return row.cells[kColumnSystemAddress].text == address.ToString(false) &&
           row.cells[kColumnSystemPort].number == address.port;
}
}

size_t MasterServerService::GetRowCount(const char* gameType) const
{
    const auto found = m_Tables.find(gameType);
    return found != m_Tables.end() ? found->second.rows.size() : 0;
}

bool MasterServerService::SendRedirect(const NetKit::PeerAddress& to, const NetKit::PeerAddress& master,
                                       const NetKit::PeerAddress& facilitator)
{
    NetKit::BitStream message;
    message.WriteUInt8(kMasterRedirect);
    message.WriteAddress(master);
    message.WriteAddress(facilitator);
    return SendTo(message, to);
}

bool MasterServerService::SendMalformedTable(const NetKit::PeerAddress& to)
{
    NetKit::BitStream message;
    message.WriteUInt8(NetKit::kMessageTableQueryResult);
    message.WriteUInt32(0);
    message.WriteUInt32(0xFFFFFFFFu);
    return SendTo(message, to);
}

bool MasterServerService::SendText(const NetKit::PeerAddress& to, const char* text)
{
    NetKit::BitStream message;
    message.WriteUInt8(kMasterText);
    message.WriteInt32(static_cast<int32_t>(std::strlen(text)));
    message.WriteBytes(text, std::strlen(text));
    return SendTo(message, to);
}

void MasterServerService::Handle(const NetKit::NetPacket& packet)
{
    const uint8_t id = packet.GetFirstByte();
    const auto client = std::find(m_Clients.begin(), m_Clients.end(), packet.sender);
    if (id == NetKit::kMessageDisconnectionNotification || id == NetKit::kMessageConnectionLost)
    {
        if (client != m_Clients.end())
            m_Clients.erase(client);
        return;
    }
    if (client == m_Clients.end() && id >= NetKit::kMessageTableQuery && id <= NetKit::kMessageTableRemoveRow)
        m_Clients.push_back(packet.sender);
    switch (id)
    {
    case NetKit::kMessageTableUpdateRow:
        UpdateRow(packet);
        break;
    case NetKit::kMessageTableRemoveRow:
        RemoveRow(packet);
        break;
    case NetKit::kMessageTableQuery:
        AnswerQuery(packet);
        break;
    default:
        break;
    }
}

NetKit::NetVector<NetKit::TableColumn> MasterServerService::HostColumns()
{
    NetKit::NetVector<NetKit::TableColumn> columns = {{"Row ID", NetKit::kColumnNumeric},
                                                      {"Last update", NetKit::kColumnNumeric},
                                                      {"System address", NetKit::kColumnString},
                                                      {"System port", NetKit::kColumnNumeric}};
    for (const char* name : kHostColumns)
    {
        const bool text = std::strcmp(name, "Game name") == 0 || std::strcmp(name, "Comment") == 0;
        const bool binary = std::strcmp(name, "IP address") == 0;
        columns.push_back({name, binary ? NetKit::kColumnBinary : text ? NetKit::kColumnString : NetKit::kColumnNumeric});
    }
    columns.push_back({"GUID", NetKit::kColumnString});
    return columns;
}

NetKit::Table& MasterServerService::TableOf(const NetKit::NetString& gameType)
{
    NetKit::Table& table = m_Tables[gameType];
    if (table.columns.empty())
        table.columns = HostColumns();
    return table;
}

void MasterServerService::UpdateRow(const NetKit::NetPacket& packet)
{
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    NetKit::TableRowUpdate update;
    if (!NetKit::ReadRowUpdate(in, update))
        return;
    NetKit::Table& table = TableOf(update.table);
    auto row = std::find_if(table.rows.begin(), table.rows.end(), [&](const NetKit::TableRow& candidate) {
        return update.rowID.has_value() && candidate.rowID == *update.rowID && IsOwnedBy(candidate, packet.sender);
    });
    const bool added = row == table.rows.end();
    if (added)
    {
        NetKit::TableRow fresh;
        fresh.rowID = ++m_LastRowID;
        fresh.cells.resize(kColumnCount);
        fresh.cells[kColumnRowID] = NetKit::TableCell::Number(fresh.rowID);
        fresh.cells[kColumnSystemAddress] = NetKit::TableCell::Text(packet.sender.ToString(false).c_str());
        fresh.cells[kColumnSystemPort] = NetKit::TableCell::Number(packet.sender.port);
        fresh.cells[kColumnGUID] = NetKit::TableCell::Text(packet.guid.ToString().c_str());
        table.rows.push_back(std::move(fresh));
        row = table.rows.end() - 1;
    }
    row->cells[kColumnLastUpdate] = NetKit::TableCell::Number(static_cast<double>(m_LastRowID));
    for (const NetKit::TableCellUpdate& cell : update.cells)
    {
        for (uint32_t column = kColumnSystemPort + 1; column < kColumnGUID; ++column)
        {
            if (table.columns[column].name == cell.column && table.columns[column].type == cell.type)
                row->cells[column] = cell.cell;
        }
    }
    if (!added)
        return;
    NetKit::BitStream answer;
    answer.WriteUInt8(kMasterIdentifier);
    answer.WriteUInt32(row->rowID);
    SendTo(answer, packet.sender);
}

void MasterServerService::RemoveRow(const NetKit::NetPacket& packet)
{
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    NetKit::NetString gameType;
    uint32_t rowID = 0;
    if (!NetKit::ReadRowRemoval(in, gameType, rowID) || m_Tables.count(gameType) == 0)
        return;
    NetKit::NetVector<NetKit::TableRow>& rows = m_Tables[gameType].rows;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const NetKit::TableRow& row) { return row.rowID == rowID && IsOwnedBy(row, packet.sender); }),
               rows.end());
}

void MasterServerService::AnswerQuery(const NetKit::NetPacket& packet)
{
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    NetKit::NetString gameType;
    if (!NetKit::ReadTableQuery(in, gameType))
        return;
    NetKit::BitStream answer;
    answer.WriteUInt8(NetKit::kMessageTableQueryResult);
    NetKit::WriteTable(answer, TableOf(gameType));
    SendTo(answer, packet.sender);
}
}
