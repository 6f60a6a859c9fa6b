/*
 * Plays the far side of the network for managed cases: a master server that answers with hosts and
 * a client that joins and echoes calls, both over an in-memory transport. StartProbeServer
 * installs that transport and records it in the shared probe state, and the functions that join,
 * deliver or count then work on its list of sent messages. It therefore has to run before
 * JoinProbeClient, DeliverProbeCallsBack and TakeProbeSentStates, which use the pointer unchecked.
 * Host lists and view states skip the transport and go straight to the interface or the view.
 */
#include "NetworkProbeBodies.h"

#include <algorithm>
#include <cstring>

#include "Platform/NetKit/TableMessages.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Support/MemoryTransport.h"
#include "Tools/NetServices/MasterServerService.h"

namespace
{
const NetKit::PeerAddress kMaster = NetKit::PeerAddress::FromDotted("127.0.0.1", 23466);
const NetKit::PeerAddress kProbeClient = NetKit::PeerAddress::FromDotted("192.168.1.30", 41000);

// Recognizes a state message by the type byte behind its timestamp. The timestamp marker is byte 0
// and the type sits at index 9, so ten bytes is the shortest message that can match, and the size
// test guards that read.
bool IsStateMessage(const NetKit::NetBytes& bytes)
{
    return bytes.size() > 9 && bytes[0] == NetKit::kMessageTimestamp &&
           (bytes[9] == kStateUpdateMessage || bytes[9] == kStateInitialMessage);
}

// Unlike state messages, calls are accepted in two forms: with the RPC id as the first byte, or at
// index 9 behind a timestamp. An empty message is rejected before byte 0 is read.
bool IsCallMessage(const NetKit::NetBytes& bytes)
{
    return !bytes.empty() && (bytes[0] == NetKit::kMessageRPC ||
                              (bytes.size() > 9 && bytes[0] == NetKit::kMessageTimestamp && bytes[9] == NetKit::kMessageRPC));
}
}

NetworkProbeState& RunningNetworkProbe()
{
    static NetworkProbeState state;
    return state;
}

// Builds the reply a master server would send, one row per name, and feeds it to the interface as
// a received packet. The addresses aren't matched to names: the full list goes into each row. With
// no names the table has no rows but is still delivered.
void ReceiveProbeHosts(const ScriptingStringArrayArg& names, const ScriptingStringArrayArg& addresses)
{
    NetKit::Table table;
    table.columns = NetServices::MasterServerService::HostColumns();
    NetKit::NetBytes entries;
    for (const std::string& address : addresses)
    {
        // An address takes a fixed 16 bytes. At most 15 characters are copied, so the last byte
        // stays zero as a terminator; a 12-character address leaves four zero bytes, and three
        // addresses make 48 bytes.
        NetKit::NetBytes entry(16, 0);
        std::copy_n(address.begin(), std::min<size_t>(address.size(), 15), entry.begin());
        entries.insert(entries.end(), entry.begin(), entry.end());
    }
    // Counts up by row, so the first name gets 25000 and the second 25001.
    int32_t port = 25000;
    for (const std::string& name : names)
    {
        NetKit::TableRow row;
        // Cells are filled by position and must follow the order of HostColumns. Cells 0 to 3 keep
        // their default value.
        row.cells.resize(NetServices::MasterServerService::kColumnCount);
        row.cells[4] = NetKit::TableCell::Number(1.0);
        row.cells[5] = NetKit::TableCell::Text(name.c_str());
        row.cells[6] = NetKit::TableCell::Number(3.0);
        row.cells[7] = NetKit::TableCell::Number(8.0);
        row.cells[8] = NetKit::TableCell::Number(0.0);
        row.cells[9] = NetKit::TableCell::Binary(entries.data(), entries.size());
        row.cells[10] = NetKit::TableCell::Number(port++);
        row.cells[11] = NetKit::TableCell::Text(("about " + name).c_str());
        row.cells[12] = NetKit::TableCell::Text("123456789");
        table.rows.push_back(std::move(row));
    }
    NetKit::BitStream message;
    message.WriteUInt8(NetKit::kMessageTableQueryResult);
    NetKit::WriteTable(message, table);
    NetKit::PacketPtr packet = NetKit::NetPacket::Create(message.GetData(), message.GetNumberOfBytesUsed());
    packet->sender = kMaster;
    GetMasterServerInterfacePtr()->SetAddress("127.0.0.1");
    // The query precedes the packet, so the reply arrives after a request for this game type, as
    // in a real exchange.
    GetMasterServerInterfacePtr()->QueryHostList("MazeRace");
    GetMasterServerInterfacePtr()->ProcessPacket(*packet);
}

void StartProbeServer()
{
    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> memory = TAMSO_NEW_OWNED(MemoryTransport, kMemNetwork)();
    // The raw pointer is taken before ownership moves to the manager. The probe state keeps it
    // without owning it, so it is valid only while the manager holds this transport.
    MemoryTransport* const transport = static_cast<MemoryTransport*>(memory.get());
    NetworkManager& manager = *GetNetworkManagerPtr();
    manager.ReplaceTransport(std::move(memory));
    // Follows ReplaceTransport so that the server starts on the memory transport.
    manager.InitializeServer(4, 0, false);
    transport->AddLink(kMaster, NetKit::PeerGuid());
    GetMasterServerInterfacePtr()->SetAddress("127.0.0.1");
    GetMasterServerInterfacePtr()->SetPort(kMaster.port);
    RunningNetworkProbe().transport = transport;
}

// Searches the sent messages for row updates and returns the last "Comment" cell found, as later
// matches overwrite earlier ones. Null means no transport or no match. The text lives in a static
// string, so the pointer holds until a later call finds another comment. The sent list is left as
// it was.
const char* ProbeSentComment()
{
    static std::string comment;
    const MemoryTransport* const transport = RunningNetworkProbe().transport;
    if (transport == nullptr)
        return nullptr;
    const char* found = nullptr;
    for (const MemoryTransport::Sent& sent : transport->sent)
    {
        NetKit::BitStream in(sent.bytes.data(), sent.bytes.size());
        NetKit::TableRowUpdate update;
        if (!NetKit::ReadRowUpdate(in, update))
            continue;
        for (const NetKit::TableCellUpdate& cell : update.cells)
        {
            if (cell.column == "Comment")
            {
                // Copied because the update dies with this pass of the loop. The pointer is taken
                // again after the assignment, which may move the string's storage.
                comment = cell.cell.text.c_str();
                found = comment.c_str();
            }
        }
    }
    return found;
}

std::string ProbeLoggedText()
{
    return RunningNetworkProbe().log != nullptr ? RunningNetworkProbe().log->Text() : std::string();
}

void JoinProbeClient()
{
    MemoryTransport* const transport = RunningNetworkProbe().transport;
    NetKit::PeerGuid guid;
    guid.value = 91;
    transport->AddLink(kProbeClient, guid);
    const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
    transport->Arrive(hello, sizeof(hello), kProbeClient, guid);
    // The update lets the manager handle the hello that has just arrived. Clearing the list
    // afterwards drops what was sent during the join, so later counts start from zero.
    GetNetworkManagerPtr()->NetworkUpdate();
    transport->sent.clear();
}

// Sends the calls addressed to the probe client back as if the client had made them, and returns
// how many. Of five messages with three for the client and two of those calls, it delivers two and
// discards the rest.
int DeliverProbeCallsBack()
{
    MemoryTransport* const transport = RunningNetworkProbe().transport;
    // The list is emptied before delivery, so messages sent while the calls are handled collect in
    // a fresh list and wait for the next request. The clear gives the moved-from vector a definite
    // state.
    const std::vector<MemoryTransport::Sent> sent = std::move(transport->sent);
    transport->sent.clear();
    int delivered = 0;
    for (const MemoryTransport::Sent& message : sent)
    {
        if (message.to != kProbeClient || !IsCallMessage(message.bytes))
            continue;
        transport->Arrive(message.bytes.data(), message.bytes.size(), kProbeClient);
        ++delivered;
    }
    GetNetworkManagerPtr()->NetworkUpdate();
    return delivered;
}

// Counts state messages to the probe client, then empties the whole list, including messages it
// didn't count. Calls still waiting there are lost to a later DeliverProbeCallsBack.
int TakeProbeSentStates()
{
    MemoryTransport* const transport = RunningNetworkProbe().transport;
    const int count = static_cast<int>(std::count_if(transport->sent.begin(), transport->sent.end(),
                                                     [](const MemoryTransport::Sent& sent) {
                                                         return sent.to == kProbeClient && IsStateMessage(sent.bytes);
                                                     }));
    transport->sent.clear();
    return count;
}

void ReceiveProbeState(NetworkView& view, const ScriptingArrayArg<uint8_t>& bytes)
{
    NetKit::BitStream stream(bytes.data(), bytes.size());
    NetworkMessageInfo info;
    info.viewID = view.GetViewID();
    // Unpacked as an initial state whatever the bytes hold, with the view's own id as the
    // message's origin.
    view.UnpackState(stream, info, kStateInitialMessage);
}
