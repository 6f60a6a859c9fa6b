#pragma once

#include <cstdint>
#include <vector>

#include "Platform/NetKit/NetPeerInterface.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Platform/NetKit/TableClient.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkAddresses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/EngineString.h"

// One host of a master server's list, as a query result gives it.
struct HostRecord
{
    int32_t useNat = 0;
    EngineString gameType;
    EngineString gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    AddressTexts ip;
    int32_t port = 0;
    bool passwordProtected = false;
    EngineString comment;
    EngineString guid;
};
typedef std::vector<HostRecord, stl_allocator<HostRecord, kMemNetwork>> HostList;

// What OnMasterServerEvent carries (scripts see it as MasterServerEvent).
enum MasterServerEvent
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4
};

// The master server's own messages besides the table service's.
enum MasterServerMessage : uint8_t
{
    kMsgMasterIdentifier = 200, // int32 this host's row ID
    kMsgMasterRedirect = 201,   // packed addresses: the new master server, the new NAT facilitator
    kMsgMasterText = 202        // int32 length, then the text
};

struct MasterServerSettings
{
    // Looked up while the master server's address is unset.
    EngineString masterHost = "localhost";
};

// The master-server interface (class 155, manager-context slot 14): registers this game server
// with a master server, keeps its row fresh and lists the hosts of a game type. Registration and
// updates go through the game transport, so that the master server sees the game's own address;
// queries through a transport of the interface's own. Main thread only.
class MasterServerInterface : public GlobalGameManager, public MasterServerLink
{
    TAMSO_OBJECT_CLASS(MasterServerInterface, GlobalGameManager)

public:
    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int32_t kDefaultUpdateRate = 10;
    // A registration or update within this many seconds of the last is not sent.
    static constexpr double kRegistrationInterval = 2.0;
    // The query transport of a peer that is not a registered host stops this long after the last query.
    static constexpr double kQueryLinger = 20.0;

    MasterServerInterface(MemLabelId label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    void NetworkUpdate() override;
    void NetworkShutdown() override;

    // The address as dotted text without port; the setter parses dotted text, "localhost" or a
    // host name; a text that does neither leaves the address as the parse left it.
    EngineString GetAddressText() const { return m_Address.ToString(false).c_str(); }
    void SetAddress(const char* text);
    int GetPort() const { return m_Address.port; }
    void SetPort(int port) { m_Address.port = static_cast<uint16_t>(port); }
    // The address, its default host looked up while unset.
    NetKit::PeerAddress GetAddress();

    void QueryHostList(const char* gameType);
    HostList GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    void RegisterHost(const char* gameType, const char* gameName, const char* comment);
    void UnregisterHost();
    void SendHostUpdate();
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    int32_t GetIdentifier() const { return m_Identifier; }
    bool IsRegistered() const { return m_Registered; }
    bool IsQueryPending() const { return m_QueryPending; }

    // A packet from the master server, of either transport.
    void ProcessPacket(const NetKit::NetPacket& packet);
    void HandleMasterServerPacket(const NetKit::NetPacket& packet) override { ProcessPacket(packet); }
    NetKit::PeerAddress GetMasterServerAddress() const override { return m_Address; }
    void OnNetworkDisconnect() override;

    void SetSettings(const MasterServerSettings& settings) { m_Settings = settings; }
    void SetClock(NetworkClockFunction clock);

private:
    typedef NetKit::NetVector<NetKit::TableCellUpdate> Cells;

    void ConnectQueryPeer();
    // Attaches the registration client to the game transport, or detaches it; a transport the
    // manager replaced meanwhile is gone, and the client only forgets it.
    void AttachRegistrationClient(NetworkManager& manager);
    void DetachRegistrationClient();
    // True when the game transport is joined to the master server; else starts joining.
    bool ConnectGamePeer();
    void SendQuery();
    void SendRegistration();
    // Recomputes the registration row; false when nothing changed.
    bool RefreshCells();
    void ReadHostList(const NetKit::NetPacket& packet);
    void Redirect(const NetKit::NetPacket& packet);
    void LogText(const NetKit::NetPacket& packet);
    NetworkManager* Manager() const { return GetNetworkManagerPtr(); }
    double Now() const { return m_Clock(); }

    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> m_QueryPeer;
    NetKit::TableClient m_QueryClient;
    NetKit::TableClient m_RegistrationClient;
    bool m_Connecting = false;
    bool m_QueryPending = false;
    EngineString m_GameType;
    EngineString m_GameName;
    EngineString m_Comment;
    HostList m_HostList;
    int32_t m_Identifier = -1;
    bool m_Registered = false;
    double m_LastUpdateTime = -1.0e9;
    NetKit::PeerAddress m_Address;
    int32_t m_UpdateRate = kDefaultUpdateRate;
    Cells m_Cells;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
    MasterServerSettings m_Settings;
    NetworkClockFunction m_Clock;
};

MasterServerInterface* GetMasterServerInterfacePtr();

// Supplies the class to the engine's class list.
void RegisterMasterServerInterfaceClass();
