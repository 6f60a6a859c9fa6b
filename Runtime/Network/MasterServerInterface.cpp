/*
 * Lists this machine's game at a master server, asks that server for other hosts' games and tells
 * scripts how both went. Registrations travel over the network manager's own peer through
 * m_RegistrationClient, host list queries over m_QueryPeer through m_QueryClient. Neither waits
 * for a connection: a request without one starts it, sets m_Connecting or m_QueryPending, and
 * ProcessPacket resumes the request when the connection is accepted. NetworkUpdate has to run
 * regularly, since it sends changed host rows and takes the query peer's packets. Both sides share
 * m_Address and m_GameType.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/NetworkObjectLog.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kMasterLookupFailed =
    "Cannot resolve master server address, you must be connected to the internet before using it or set the address "
    "to something accessible to you.";

// These three go to the query peer's Shutdown: after a redirect, when no query was made for a
// while, and at network shutdown. The destructor and OnNetworkDisconnect pass 0 instead.
constexpr uint32_t kRedirectShutdownMilliseconds = 200;
constexpr uint32_t kLingerShutdownMilliseconds = 50;
constexpr uint32_t kQuitShutdownMilliseconds = 100;
constexpr size_t kAddressEntryBytes = 16;
// The columns of a host row of the master server's table.
constexpr size_t kHostColumnCount = 13;
// Positions in a received row. The cells RefreshCells builds follow the same order but start at 0,
// so a cell's index there is its column here minus 4: the player count is column 6 and m_Cells[2].
// The GUID is read from rows but is not among the cells sent.
enum HostColumn : size_t
{
    kColumnNat = 4,
    kColumnGameName = 5,
    kColumnConnectedPlayers = 6,
    kColumnPlayerLimit = 7,
    kColumnPasswordProtected = 8,
    kColumnAddresses = 9,
    kColumnPort = 10,
    kColumnComment = 11,
    kColumnGUID = 12
};

void SendScriptMessage(const MessageIdentifier& message, int value)
{
    MessageData data = MessageData::FromInt(value);
    SendMessageToAllActiveGameObjects(message, data);
}

// Only the port has a value until SetAddress, GetAddress or a redirect supplies a master.
// NetworkShutdown returns to this state.
NetKit::PeerAddress UnsetMasterAddress()
{
    NetKit::PeerAddress address;
    address.binaryAddress = 0;
    address.port = MasterServerInterface::kDefaultPort;
    return address;
}

// Does no bounds check: the column must exist in the table, which ReadHostList makes sure of by
// testing the column count first.
bool HoldsText(const NetKit::Table& table, const NetKit::TableRow& row, size_t column)
{
    return table.columns[column].type == NetKit::kColumnString && !row.cells[column].empty;
}

// A column of another type or an empty cell counts as 0, so the caller can't tell a missing number
// from a real 0. The column must exist here too.
double NumberOf(const NetKit::Table& table, const NetKit::TableRow& row, size_t column)
{
    return table.columns[column].type == NetKit::kColumnNumeric && !row.cells[column].empty ? row.cells[column].number
                                                                                              : 0.0;
}

// A numeric cell as a whole number: a peer's value outside the int range (or not a number at all)
// reads as the nearest bound (or 0), never as an undefined conversion.
int32_t IntegerOf(const NetKit::Table& table, const NetKit::TableRow& row, size_t column)
{
    const double number = NumberOf(table, row, column);
    // Infinities end here as well and give 0, not a bound. Of the finite values, 3e9 becomes
    // 2147483647 and 2.9 is cut to 2.
    if (!std::isfinite(number))
        return 0;
    return static_cast<int32_t>(std::clamp(number, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// The addresses of a host row: 16-byte entries of NUL-padded dotted text, up to the first empty one.
AddressTexts ReadAddresses(const NetKit::NetBytes& bytes)
{
    AddressTexts addresses;
    // Entries have a fixed size, so 32 bytes hold two and 20 bytes can't be split. The caller then
    // gets an empty list and still keeps the host's record.
    if (bytes.size() % kAddressEntryBytes != 0)
    {
        NetError(nullptr, "Malformed data inside IP information packet. Size was %f", static_cast<double>(bytes.size()));
        return addresses;
    }
    for (size_t at = 0; at < bytes.size() && bytes[at] != 0; at += kAddressEntryBytes)
    {
        const char* const entry = reinterpret_cast<const char*>(bytes.data() + at);
        // An entry whose text fills all 16 bytes has no terminating NUL; the bounded length keeps
        // the read from running into the next entry or past the buffer.
        addresses.push_back(EngineString(entry, strnlen(entry, kAddressEntryBytes)));
    }
    return addresses;
}

NetKit::TableCellUpdate Cell(const char* column, NetKit::TableColumnType type, NetKit::TableCell value)
{
    NetKit::TableCellUpdate cell;
    cell.column = column;
    cell.type = type;
    cell.cell = std::move(value);
    return cell;
}

// Decides whether a host row has to be sent again. Order counts, since cells are compared by
// position. The column type is left out of the comparison: RefreshCells gives each column name one
// fixed type.
bool SameCells(const NetKit::NetVector<NetKit::TableCellUpdate>& a, const NetKit::NetVector<NetKit::TableCellUpdate>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const NetKit::TableCell& x = a[i].cell;
        const NetKit::TableCell& y = b[i].cell;
        if (a[i].column != b[i].column || x.empty != y.empty || x.number != y.number || x.text != y.text ||
            x.binary != y.binary)
            return false;
    }
    return true;
}
}

MasterServerInterface::MasterServerInterface(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_QueryPeer(TAMSO_NEW_OWNED(NetKit::NetPeer, kMemNetwork)()),
      m_Address(UnsetMasterAddress()),
      m_Clock(&GetTimeSinceStartup)
{
    // Counts as a query, so the linger time NetworkUpdate checks starts at construction.
    m_LastQueryTime = Now();
}

// Both clients are members and would be destroyed while a peer still had them as plugins, so each
// is detached first. The registration client sits on a peer this class does not own.
MasterServerInterface::~MasterServerInterface()
{
    if (m_QueryClient.IsAttached())
        m_QueryPeer->DetachPlugin(m_QueryClient);
    DetachRegistrationClient();
    m_QueryPeer->Shutdown(0);
}

void MasterServerInterface::AttachRegistrationClient(NetworkManager& manager)
{
    NetKit::NetPeerInterface& peer = manager.GetContext().Peer();
    // Registering again on the same peer keeps the attached client. If the manager now has another
    // peer, the client first leaves the old one, so it is attached to one peer at a time.
    if (m_RegistrationClient.GetPeer() == &peer)
        return;
    DetachRegistrationClient();
    peer.AttachPlugin(m_RegistrationClient);
}

void MasterServerInterface::DetachRegistrationClient()
{
    if (!m_RegistrationClient.IsAttached())
        return;
    NetworkManager* const manager = Manager();
    // The peer the client remembers is only compared, never called through. If it isn't the
    // manager's current peer, or there is no manager, nothing shows that it still exists, so the
    // client merely drops its side of the link.
    if (manager != nullptr && m_RegistrationClient.GetPeer() == &manager->GetContext().Peer())
        manager->GetContext().Peer().DetachPlugin(m_RegistrationClient);
    else
        m_RegistrationClient.Forget();
}

void MasterServerInterface::SetClock(NetworkClockFunction clock)
{
    // A null clock keeps the current one, so m_Clock never becomes null here.
    if (clock != nullptr)
        m_Clock = clock;
}

void MasterServerInterface::SetAddress(const char* text)
{
    if (text != nullptr)
        m_Address.SetFromText(text);
}

// Not a plain getter: m_Address passes through the default host lookup on each call. Code about to
// connect calls this first; SendQuery, SendRegistration and UnregisterHost then use m_Address
// directly.
NetKit::PeerAddress MasterServerInterface::GetAddress()
{
    NetworkServiceLink::ResolveDefaultHost(m_Address, m_Settings.masterHost.c_str(), kMasterLookupFailed);
    return m_Address;
}

// Only starts the connection. The result arrives as a packet in ProcessPacket, which sends the
// waiting query.
void MasterServerInterface::ConnectQueryPeer()
{
    const NetKit::PeerAddress address = GetAddress();
    NetKit::PeerStartup startup;
    // One connection is enough, as this peer talks to nobody but the master server. It also means
    // the old link has to go before another master can be reached, which is why Redirect shuts the
    // peer down.
    startup.maxConnections = 1;
    startup.sleepMilliseconds = 30;
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(startup))
    {
        SendScriptMessage(kOnFailedToConnectToMasterServer, kConnectionCreateSocketOrThreadFailure);
        return;
    }
    // Redirect and OnNetworkDisconnect detach the client, so it may have to be attached again even
    // though the object has queried before. It is in place before the connection starts.
    if (!m_QueryClient.IsAttached())
        m_QueryPeer->AttachPlugin(m_QueryClient);
    const NetKit::NetString host = address.ToString(false);
    NetKit::ConnectDesc connect;
    connect.host = host.c_str();
    connect.port = address.port;
    if (m_QueryPeer->Connect(connect))
        return;
    // Tells the two refusals apart. With a link still free, the connect request itself was refused
    // and scripts hear of it; with none free, the error is only logged.
    if (m_QueryPeer->HasFreeLink())
    {
        NetError(nullptr, "Internal error while attempting to connect to master server.");
        SendScriptMessage(kOnFailedToConnectToMasterServer, kConnectionIncorrectParameters);
    }
    else
        NetError(nullptr, "Internal error while connecting to master server. Too many connected peers.");
}

// True only when the game's peer is already connected to the master, so the caller may send at
// once. On false the caller must stop: either there is no manager, or a connection was begun and
// ProcessPacket registers the host when it is accepted.
bool MasterServerInterface::ConnectGamePeer()
{
    NetworkManager* const manager = Manager();
    if (manager == nullptr)
        return false;
    const NetKit::PeerAddress address = GetAddress();
    // Passed on at every call, so the manager's services follow an address that SetAddress or a
    // redirect changed.
    manager->GetServices().SetMasterServerAddress(address);
    NetKit::NetPeerInterface& peer = manager->GetContext().Peer();
    if (peer.IsActive() && peer.IsConnected(address))
        return true;
    const NetKit::NetString host = address.ToString(false);
    NetKit::ConnectDesc connect;
    connect.host = host.c_str();
    connect.port = address.port;
    if (!peer.Connect(connect))
    {
        NetError(nullptr, "Internal error while attempting to connect to master server\n");
        SendScriptMessage(kOnFailedToConnectToMasterServer, kConnectionInternalDirectConnectFailed);
    }
    NetLog(nullptr, "Attempting to connect to master server at %s:%d", host.c_str(), address.port);
    // Holds back RegisterHost and the periodic updates until the answer arrives, and tells
    // ProcessPacket that a registration is waiting.
    m_Connecting = true;
    return false;
}

void MasterServerInterface::QueryHostList(const char* gameType)
{
    // Set before any early return, so even a call that is ignored because a query is pending keeps
    // the query peer from being shut down as idle.
    m_LastQueryTime = Now();
    // One query waits at a time. A call for another game type in the meantime is dropped, and the
    // first type is the one that gets sent.
    if (m_QueryPending)
        return;
    if (gameType == nullptr || gameType[0] == '\0')
    {
        NetError(nullptr, "Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    const NetKit::PeerAddress address = GetAddress();
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(address))
    {
        SendQuery();
        return;
    }
    // SendQuery follows from ProcessPacket, which finds m_QueryPending set when the connection is
    // accepted.
    ConnectQueryPeer();
    m_QueryPending = true;
}

void MasterServerInterface::SendQuery()
{
    if (!m_QueryClient.QueryTable(m_Address, m_GameType.c_str()))
        NetError(nullptr, "Failed to send the host list query to the master server.");
}

// Checks the request, stores its texts and sends the row if the master is connected. Calls during
// a connection attempt, or too soon after the last row sent, return silently; each failed check
// below is logged and reported to scripts.
void MasterServerInterface::RegisterHost(const char* gameType, const char* gameName, const char* comment)
{
    if (m_Connecting || Now() - kRegistrationInterval < m_LastUpdateTime)
        return;
    NetworkManager* const manager = Manager();
    if (gameType == nullptr || gameType[0] == '\0')
    {
        NetError(nullptr, "Empty game type given during host registration, aborting");
        SendScriptMessage(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName == nullptr || gameName[0] == '\0')
    {
        NetError(nullptr, "Empty game name given during host registration, aborting");
        SendScriptMessage(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    // A bound port of 0 means the transport isn't running, and the row would advertise a port
    // nobody can join.
    if (manager == nullptr || manager->GetContext().Peer().GetBoundPort() == 0)
    {
        NetError(nullptr, "It's not possible to register a host until it is running.");
        SendScriptMessage(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Stored before connecting, because the registration may only be sent later, when
    // ProcessPacket calls this method again with these three texts.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment != nullptr ? comment : "";
    AttachRegistrationClient(*manager);
    if (!ConnectGamePeer())
        return;
    SendRegistration();
}

void MasterServerInterface::SendRegistration()
{
    // The result is ignored on purpose: a registration sends its row even if no cell changed. When
    // RefreshCells returns false, m_Cells already equals the current state.
    RefreshCells();
    m_LastUpdateTime = Now();
    NetKit::TableRowUpdate update;
    update.table = m_GameType.c_str();
    update.cells = m_Cells;
    m_RegistrationClient.UpdateRow(m_Address, update);
    NetworkManager* const manager = Manager();
    NetLogFull(
        nullptr,
        "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, \"%s\"",
        manager != nullptr && manager->GetServices().GetUseNat() ? "" : "non-", m_GameName.c_str(),
        static_cast<int>(m_Cells[2].cell.number), static_cast<int>(m_Cells[3].cell.number),
        m_Cells[4].cell.number != 0.0 ? "password protected" : "not password protected", m_Comment.c_str());
    // Set on sending, without waiting for the master's answer. It lets NetworkUpdate send updates
    // and keeps the query peer from being shut down as idle. The row's identifier arrives later in
    // a packet.
    m_Registered = true;
}

// Builds the host's row from the current session and returns whether it has to be sent. m_Cells is
// the last row built for sending and is replaced only on true, so a difference is measured against
// that row.
bool MasterServerInterface::RefreshCells()
{
    const NetworkManager* const manager = Manager();
    const AddressTexts addresses = GetInterfaceAddresses();
    if (addresses.empty())
        NetError(nullptr, "Could not retrieve internal IP address. Host registration failed.");
    NetKit::NetBytes addressBytes(addresses.size() * kAddressEntryBytes, 0);
    for (size_t i = 0; i < addresses.size(); ++i)
        std::memcpy(addressBytes.data() + i * kAddressEntryBytes, addresses[i].c_str(),
                    std::min(addresses[i].size(), kAddressEntryBytes));
    // A server that isn't dedicated plays too, and counts in both the players and the limit. With
    // 3 players connected and a limit of 8 it lists 4 of 9, a dedicated one 3 of 8.
    const double self = m_DedicatedServer ? 0.0 : 1.0;
    const double players = manager != nullptr ? static_cast<double>(manager->GetSession().GetPlayers().size()) : 0.0;
    const double limit = manager != nullptr ? static_cast<double>(manager->GetSession().GetMaxConnections()) : 0.0;
    Cells cells;
    cells.push_back(Cell("NAT", NetKit::kColumnNumeric,
                         NetKit::TableCell::Number(manager != nullptr && manager->GetServices().GetUseNat())));
    cells.push_back(Cell("Game name", NetKit::kColumnString, NetKit::TableCell::Text(m_GameName.c_str())));
    cells.push_back(Cell("Connected players", NetKit::kColumnNumeric, NetKit::TableCell::Number(players + self)));
    cells.push_back(Cell("Player limit", NetKit::kColumnNumeric, NetKit::TableCell::Number(limit + self)));
    cells.push_back(Cell("Password protected", NetKit::kColumnNumeric,
                         NetKit::TableCell::Number(manager != nullptr && manager->HasIncomingPassword())));
    cells.push_back(Cell("IP address", NetKit::kColumnBinary,
                         NetKit::TableCell::Binary(addressBytes.data(), addressBytes.size())));
    cells.push_back(
        Cell("Port", NetKit::kColumnNumeric,
             NetKit::TableCell::Number(manager != nullptr ? manager->GetContext().Peer().GetBoundPort() : 0)));
    cells.push_back(Cell("Comment", NetKit::kColumnString, NetKit::TableCell::Text(m_Comment.c_str())));
    // A host without addresses sends its row at every interval.
    if (!addresses.empty() && SameCells(cells, m_Cells))
        return false;
    m_Cells = std::move(cells);
    return true;
}

void MasterServerInterface::SendHostUpdate()
{
    // Connecting comes first: RefreshCells stores the new cells, and a change stored without a
    // connection to send it over would look unchanged the next time.
    if (!ConnectGamePeer() || !RefreshCells())
        return;
    // Reached only when a row is sent. After an unchanged row the time stays old, so NetworkUpdate
    // compares again on its next call and a change goes out without another full wait.
    m_LastUpdateTime = Now();
    NetKit::TableRowUpdate update;
    update.table = m_GameType.c_str();
    // Until the master has sent an identifier, -1 stands for none and the update names no row.
    // Otherwise the cast gives back the unsigned number that was received.
    if (m_Identifier != -1)
        update.rowID = static_cast<uint32_t>(m_Identifier);
    update.cells = m_Cells;
    m_RegistrationClient.UpdateRow(m_Address, update);
    if (m_Identifier == -1)
        NetLog(nullptr, "Sent new host update to master server");
    else
        NetLog(nullptr, "Sent host update to master server with identifier %d", m_Identifier);
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* const manager = Manager())
    {
        NetKit::NetPeerInterface& peer = manager->GetContext().Peer();
        // Removal needs a live connection and the client on this very peer. It must come before
        // the texts are cleared below, since m_GameType names the table.
        if (peer.IsConnected(m_Address) && m_RegistrationClient.GetPeer() == &peer)
            m_RegistrationClient.RemoveRow(m_Address, m_GameType.c_str(), static_cast<uint32_t>(m_Identifier));
        if (manager->GetSession().IsServer())
            DetachRegistrationClient();
    }
    m_Identifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::OnNetworkDisconnect()
{
    // Goes first because removing the row needs the registration client, which the next call takes
    // off the peer whether or not this machine is a server.
    UnregisterHost();
    DetachRegistrationClient();
    m_QueryPeer->Shutdown(0);
    if (m_QueryClient.IsAttached())
        m_QueryPeer->DetachPlugin(m_QueryClient);
}

// Handles the outcome for both connections: m_Connecting belongs to a registration on the game's
// peer, m_QueryPending to a host list query. Failure branches clear the pending flag because
// QueryHostList refuses to start while it is set.
void MasterServerInterface::ProcessPacket(const NetKit::NetPacket& packet)
{
    const NetKit::NetString sender = packet.sender.ToString();
    const NetworkManager* const manager = Manager();
    const bool serving = manager != nullptr && manager->GetSession().IsServer();
    switch (packet.GetFirstByte())
    {
    case NetKit::kMessageConnectionAccepted:
        NetLog(nullptr, "Connected to master server at %s", sender.c_str());
        if (m_Connecting)
        {
            // Must be cleared before RegisterHost, which returns at once while a connection is
            // under way.
            m_Connecting = false;
            // Copies, because RegisterHost assigns its arguments to these same members; pointers
            // into them would have a string overwrite its own source.
            const EngineString type = m_GameType, name = m_GameName, comment = m_Comment;
            // A time far in the past gets this call through the registration interval, even if a
            // row was sent just before the connection was lost.
            m_LastUpdateTime = -1.0e9;
            RegisterHost(type.c_str(), name.c_str(), comment.c_str());
        }
        if (m_QueryPending)
        {
            m_QueryPending = false;
            SendQuery();
        }
        break;
    case NetKit::kMessageConnectionAttemptFailed:
        NetError(nullptr, "Failed to connect to master server at %s", sender.c_str());
        SendScriptMessage(kOnFailedToConnectToMasterServer, NetKit::kMessageConnectionAttemptFailed);
        m_Connecting = false;
        m_Registered = false;
        // The next query tries again.
        m_QueryPending = false;
        break;
    case NetKit::kMessageAlreadyConnected:
        NetError(nullptr, "Already connected to the master server, the server probably hasn't cleaned up because of an "
                          "abrupt disconnection.");
        SendScriptMessage(kOnFailedToConnectToMasterServer, NetKit::kMessageAlreadyConnected);
        m_QueryPending = false;
        break;
    case NetKit::kMessageDisconnectionNotification:
        NetLog(nullptr, "Disconnected from master server");
        SendScriptMessage(kOnDisconnectedFromMasterServer, NetKit::kMessageDisconnectionNotification);
        m_QueryPending = false;
        break;
    case NetKit::kMessageConnectionLost:
        if (serving)
        {
            NetLog(nullptr, "Lost connection to master server, reconnecting and resending host info");
            m_Connecting = false;
            m_Registered = false;
            // With the link gone, ConnectGamePeer starts a new connection and nothing is sent yet.
            // The accepted branch above then registers the host again with the stored texts.
            SendHostUpdate();
        }
        else
        {
            NetError(nullptr, "Connection with master server lost");
            SendScriptMessage(kOnDisconnectedFromMasterServer, NetKit::kMessageConnectionLost);
            m_QueryPending = false;
        }
        break;
    case NetKit::kMessageBanned:
        NetError(nullptr, "Temporarily banned from the master server");
        SendScriptMessage(kOnFailedToConnectToMasterServer, NetKit::kMessageBanned);
        // The next query tries again.
        m_QueryPending = false;
        break;
    case NetKit::kMessageTableQueryResult:
        ReadHostList(packet);
        break;
    case NetKit::kMessageTableNotFound:
        NetError(nullptr, "Unkown game type");
        break;
    case NetKit::kMessageTableWrongPassword:
        NetError(nullptr, "Incorrect master server password");
        break;
    case kMsgMasterIdentifier:
    {
        NetKit::BitStream in(packet.GetData(), packet.GetLength());
        uint32_t identifier = 0;
        // The first 8 bits are the message number the switch has already read.
        if (!in.IgnoreBits(8) || !in.ReadUInt32(identifier))
        {
            NetError(nullptr, "Damaged identifier from master server (%s) ignored", sender.c_str());
            break;
        }
        NetLog(nullptr, "Received identifier %u from master server", identifier);
        SendScriptMessage(kOnMasterServerEvent, kRegistrationSucceeded);
        // Kept for later: SendHostUpdate names the row by it and UnregisterHost removes that row.
        m_Identifier = static_cast<int32_t>(identifier);
        break;
    }
    case kMsgMasterRedirect:
        Redirect(packet);
        break;
    case kMsgMasterText:
        LogText(packet);
        break;
    default:
        NetError(nullptr, "Unknown message from master server (%s) %d", sender.c_str(), packet.GetFirstByte());
        break;
    }
}

void MasterServerInterface::ReadHostList(const NetKit::NetPacket& packet)
{
    NetLog(nullptr, "Incoming host list query response from master server.");
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    in.IgnoreBits(8);
    NetKit::Table table;
    const bool read = NetKit::ReadTable(in, table);
    // Emptied even when the answer can't be read, so scripts don't take an older list for the new
    // one.
    m_HostList.clear();
    if (!read)
        NetError(nullptr, "Damaged host list from the master server (%s) ignored", packet.sender.ToString().c_str());
    for (const NetKit::TableRow& row : table.rows)
    {
        // The column count has to be tested first, since the checks after it index up to column
        // 12. A row needs a name, an address blob, a port and a GUID; the other columns fall back
        // to 0 or an empty text. One bad row is skipped without losing the rest.
        const bool usable = table.columns.size() >= kHostColumnCount && HoldsText(table, row, kColumnGameName) &&
                            table.columns[kColumnAddresses].type == NetKit::kColumnBinary &&
                            !row.cells[kColumnAddresses].empty && !row.cells[kColumnAddresses].binary.empty() &&
                            NumberOf(table, row, kColumnPort) != 0.0 && HoldsText(table, row, kColumnGUID);
        if (!usable)
        {
            NetError(nullptr, "Received malformed data in the host list from the master server\n");
            continue;
        }
        HostRecord record;
        record.useNat = IntegerOf(table, row, kColumnNat);
        // The type comes from the last game type stored here, not from the answer.
        record.gameType = m_GameType;
        record.gameName = row.cells[kColumnGameName].text.c_str();
        record.connectedPlayers = IntegerOf(table, row, kColumnConnectedPlayers);
        record.playerLimit = IntegerOf(table, row, kColumnPlayerLimit);
        record.passwordProtected = NumberOf(table, row, kColumnPasswordProtected) != 0.0;
        record.port = IntegerOf(table, row, kColumnPort);
        record.comment = HoldsText(table, row, kColumnComment) ? row.cells[kColumnComment].text.c_str() : "";
        record.guid = row.cells[kColumnGUID].text.c_str();
        record.ip = ReadAddresses(row.cells[kColumnAddresses].binary);
        m_HostList.push_back(std::move(record));
    }
    SendScriptMessage(kOnMasterServerEvent, kHostListReceived);
}

void MasterServerInterface::Redirect(const NetKit::NetPacket& packet)
{
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    NetKit::PeerAddress master;
    NetKit::PeerAddress facilitator;
    // Both addresses are read before anything changes, so a damaged packet leaves the current
    // master and facilitator in use.
    if (!in.IgnoreBits(8) || !in.ReadAddress(master) || !in.ReadAddress(facilitator))
    {
        NetError(nullptr, "Damaged redirect from master server (%s) ignored", packet.sender.ToString().c_str());
        return;
    }
    NetworkManager* const manager = Manager();
    // Saved before m_Address is overwritten, because the server branch still has to close the
    // connection to the old master.
    const NetKit::PeerAddress old = m_Address;
    if (manager != nullptr)
    {
        manager->GetServices().SwitchFacilitator(facilitator);
        manager->GetServices().SetMasterServerAddress(old);
    }
    m_Address = master;
    // Both flags described the old master. Cleared, they let a new connection begin and keep
    // updates back until the host is registered there.
    m_Connecting = false;
    m_Registered = false;
    const NetKit::NetString masterText = master.ToString();
    const NetKit::NetString facilitatorText = facilitator.ToString();
    if (manager != nullptr && manager->GetSession().IsServer())
    {
        manager->GetContext().Peer().CloseConnection(old, true);
        NetLog(nullptr, "Redirecting master server host updates to %s", masterText.c_str());
        NetLog(nullptr, "Changing facilitator location to %s", facilitatorText.c_str());
        // m_Address already names the new master, so this connects to it, and the accepted
        // connection leads to a full registration.
        SendHostUpdate();
        return;
    }
    NetLog(nullptr, "Redirecting master server host list queries to %s", masterText.c_str());
    NetLog(nullptr, "Changing facilitator location to %s", facilitatorText.c_str());
    m_QueryPeer->Shutdown(kRedirectShutdownMilliseconds);
    if (m_QueryClient.IsAttached())
        m_QueryPeer->DetachPlugin(m_QueryClient);
    // A query still waiting on the old master would make QueryHostList return without asking the
    // new one.
    m_QueryPending = false;
    // A copy, because QueryHostList assigns its argument to m_GameType.
    const EngineString type = m_GameType;
    QueryHostList(type.c_str());
}

void MasterServerInterface::LogText(const NetKit::NetPacket& packet)
{
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    int32_t length = 0;
    // The length comes from the packet, so it is held against the bits really left before any
    // memory is taken. The product is 64 bits wide: 600000000 bytes are 4800000000 bits, which 32
    // bits would wrap to 505032704.
    if (!in.IgnoreBits(8) || !in.ReadInt32(length) || length <= 0 ||
        static_cast<uint64_t>(length) * 8 > in.GetNumberOfUnreadBits())
        return;
    EngineString text(static_cast<size_t>(length), '\0');
    in.ReadBytes(text.data(), text.size());
    LogString(FormatString("Message from master server: %s", text.c_str()).c_str());
}

void MasterServerInterface::NetworkUpdate()
{
    // A rate of 0 or less turns periodic updates off, and a name shorter than two characters is
    // never updated. This comes before the activity check below because updates use the game's
    // peer and must go out while the query peer is stopped.
    if (m_UpdateRate > 0 && m_Registered && Now() - m_LastUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_Connecting)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // The query peer is started on demand, so it can stop once queries have ceased. It stays up
    // while a host is registered or connecting.
    if (!m_Registered && !m_Connecting && Now() - m_LastQueryTime > kQueryLinger)
        m_QueryPeer->Shutdown(kLingerShutdownMilliseconds);
    while (NetKit::PacketPtr packet = m_QueryPeer->Receive(NetKit::kReceiveLeavingRPC))
        ProcessPacket(*packet);
}

// Forgets the master, the host and the received list, so a later start begins without a
// registration or a waiting query and with the default update rate.
void MasterServerInterface::NetworkShutdown()
{
    m_QueryPeer->Shutdown(kQuitShutdownMilliseconds);
    m_HostList.clear();
    m_Address = UnsetMasterAddress();
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Connecting = false;
    m_QueryPending = false;
    m_Registered = false;
    m_Identifier = -1;
    m_UpdateRate = kDefaultUpdateRate;
    m_DedicatedServer = false;
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    Object* const manager = GetManagerPtrFromContext(kMasterServerInterfaceSlot);
    // The class is checked before the cast, as the slot is typed only as Object. An empty slot or
    // an object of another class gives null, which callers have to handle.
    return manager != nullptr && manager->GetClassID() == ClassID(MasterServerInterface)
               ? static_cast<MasterServerInterface*>(manager)
               : nullptr;
}

void RegisterMasterServerInterfaceClass()
{
    RegisterClassImplementation<MasterServerInterface>();
}
