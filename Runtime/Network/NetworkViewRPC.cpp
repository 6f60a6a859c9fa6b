// Remote procedure calls between scripts: the names announced to the transport, what a view
// writes in front of the arguments, and on arrival the view lookup, the relay of calls meant for
// one player, the method lookup with its attribute check and the dispatch to the view's scripts.
#include <set>

#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScriptCache.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkObjectLog.h"
#include "Runtime/Network/NetworkRPC.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

// Packing and invoking script methods go through this slot. PackRPCCall and InvokeRPCOnGameObject
// still test it for null and give up without running anything.
template<> constinit Seam<INetworkScriptCalls> Seams::Slot<INetworkScriptCalls>{"INetworkScriptCalls", SeamNeed::kRequired};

namespace
{

typedef std::set<EngineString, std::less<EngineString>, stl_allocator<EngineString, kMemNetwork>> RPCNameSet;

// Names are kept here whether or not a network manager exists, so that RegisterScriptRPCNames can
// announce them to one later. As a function-local static, the set is built on first use.
RPCNameSet& ScriptRPCNames()
{
    static RPCNameSet names;
    return names;
}

class RPCNameRegistration final : public IScriptRPCMethods
{
public:
    void AddRPCMethod(const char* methodName) override { RegisterRPCName(methodName); }
};

RPCNameRegistration s_NameRegistration;
const SeamListing s_ScriptCallsListing{Seams::Slot<INetworkScriptCalls>};

enum MethodLookup
{
    // Ends the walk over the scripts, whereas kMethodNotInScript only moves on to the next one.
    // FindRPCMethod has already logged the reason.
    kMethodError = -1,
    kMethodNotInScript = 0,
    kMethodFound = 1
};

// Looks the name up in one script and demands the RPC attribute on what it finds. The view serves
// only as the object the log messages refer to.
MethodLookup FindRPCMethod(MonoBehaviour& script, const char* name, ScriptingMethod*& method, const Object& view)
{
    method = script.FindMethod(name);
    if (method != nullptr)
    {
        const ScriptingClassPtr rpc = GetScriptingManager().GetCommonClasses().rpc;
        if (rpc != nullptr && ScriptingMethodHasAttribute(method, rpc))
            return kMethodFound;
        NetError(&view,
                 "RPC call failed because the function '%s' in '%s' does not have the RPC attribute. You need to add "
                 "the RPC attribute in front of the function declaration",
                 name, script.GetScriptClassName().c_str());
        return kMethodError;
    }
    // No such method, yet the script has a live instance: another script on the game object may
    // still have it. Without an instance the script did not load, so the whole lookup fails.
    if (script.GetInstance() != nullptr)
        return kMethodNotInScript;
    NetError(&view, "RPC call failed because the script couldn't be loaded. The function was '%s'.", name);
    return kMethodError;
}

// The instance IDs of the game object's script components, in component order: a script may
// destroy components while the walk runs.
NetKit::NetVector<int> ScriptComponentIDs(const Tamso::GameObject& gameObject)
{
    NetKit::NetVector<int> scripts;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Tamso::Component* const component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && component->GetClassID() == ClassID(MonoBehaviour))
            scripts.push_back(component->GetInstanceID());
    }
    return scripts;
}

// Null when the component has been destroyed since its ID was collected, so the walks skip it. The
// class is checked before the cast.
MonoBehaviour* ScriptOfID(int instanceID)
{
    Object* const object = Object::IDToPointer(instanceID);
    return object != nullptr && object->GetClassID() == ClassID(MonoBehaviour) ? static_cast<MonoBehaviour*>(object)
                                                                                : nullptr;
}

// Checks every script's declaration; writes the argument block once, for the first.
bool PackRPCCall(const Tamso::GameObject& gameObject, const char* name, NetKit::BitStream& stream,
                 ScriptingArrayPtr arguments, const NetworkView& view)
{
    INetworkScriptCalls* const calls = Seams::Get<INetworkScriptCalls>();
    bool found = false;
    for (const int id : ScriptComponentIDs(gameObject))
    {
        MonoBehaviour* const script = ScriptOfID(id);
        ScriptingMethod* method = nullptr;
        if (script == nullptr)
            continue;
        const MethodLookup lookup = FindRPCMethod(*script, name, method, view);
        if (lookup == kMethodNotInScript)
            continue;
        // One bad declaration stops the call for the whole game object, even when an earlier
        // script has already written its arguments. The stream may then hold a partial message, so
        // callers must drop it on false.
        if (lookup == kMethodError || calls == nullptr)
            return false;
        // The last argument is true only until a first script has passed. With two matching
        // scripts, the first writes the block and the second is only checked against the
        // arguments.
        if (!calls->PackRPCParameters(*method, stream, arguments, view, !found))
            return false;
        found = true;
    }
    if (!found)
        ErrorStringObject(FormatString("RPC call failed because the function '%s' does not exist in the any script "
                                       "attached to'%s'",
                                       name, gameObject.GetName())
                              .c_str(),
                          &view);
    return found;
}

// Runs the call on the first script whose method takes it without error.
void InvokeRPCOnGameObject(const Tamso::GameObject& gameObject, const char* name, NetKit::BitStream& stream,
                           const NetKit::PeerAddress& sender, const NetworkViewID& viewID, NetKit::NetTime time,
                           const NetworkView& view)
{
    NetworkManager& manager = GetNetworkManager();
    NetworkMessageInfo info;
    // Milliseconds to seconds, converted to double first so that the fraction survives: 2500
    // becomes 2.5.
    info.timeStamp = static_cast<double>(time) / 1000.0;
    info.sender = manager.GetSession().GetPlayerIDFromAddress(sender);
    info.viewID = viewID;
    // The caller leaves the stream at the first argument bit. Each attempt below starts from this
    // offset.
    const size_t start = stream.GetReadOffset();
    INetworkScriptCalls* const calls = Seams::Get<INetworkScriptCalls>();
    // The name and the view's instance ID are taken before any script runs, because a script may
    // destroy the game object or the view. After the first invocation neither reference may be
    // used again.
    const EngineString gameObjectName = gameObject.GetName();
    const int viewInstance = view.GetInstanceID();
    bool found = false;
    for (const int id : ScriptComponentIDs(gameObject))
    {
        MonoBehaviour* const script = ScriptOfID(id);
        // Looked up anew for each script: once the view is gone this is null and the remaining
        // scripts are skipped.
        const Object* const context = Object::IDToPointer(viewInstance);
        ScriptingMethod* method = nullptr;
        if (script == nullptr || context == nullptr)
            continue;
        const MethodLookup lookup = FindRPCMethod(*script, name, method, *context);
        if (lookup == kMethodNotInScript)
            continue;
        if (lookup == kMethodError || calls == nullptr)
            return;
        // Set before the invocation, so that a method which exists but fails is not also reported
        // as missing.
        found = true;
        // A script that failed may have read some of the arguments already; the next one has to
        // start at the first again.
        stream.SetReadOffset(start);
        if (calls->InvokeRPCMethod(*script, *method, stream, info, *context))
            return;
    }
    if (!found)
        NetError(Object::IDToPointer(viewInstance),
                 "RPC call failed because the function '%s' does not exist in any script attached to'%s'", name,
                 gameObjectName.c_str());
}

void WriteMode(NetKit::BitStream& stream, RPCMode mode)
{
    const uint8_t bits = GetRPCModeBits(mode);
    stream.WriteBits(&bits, kRPCModeBitCount, true);
}

// What every call from a script checks first: a connection, and its view's group enabled.
bool CanSendRPC(const NetworkManager& manager, const NetworkView& view, const char* name)
{
    if (manager.GetSession().GetPeerType() == kPeerDisconnected)
    {
        NetError(&view, "Can't send RPC function since no connection was started.");
        return false;
    }
    // RPCCall checks this before its local run as well, so a disabled group also keeps a call to
    // everyone from running on this peer.
    if (!manager.GetSession().IsSendingGroupEnabled(static_cast<int>(view.GetGroup())))
    {
        NetLog(&view, "RPC %s is ignored since the group of its network view is disabled.", name);
        return false;
    }
    return true;
}

bool WriteViewID(NetKit::BitStream& stream, const NetworkView& view, const char* name)
{
    if (view.GetViewID().Write(stream))
        return true;
    ErrorStringObject(FormatString("RPC '%s' is not sent: the view ID %s is beyond what a call can carry", name,
                                   view.GetViewID().ToString().c_str())
                          .c_str(),
                      &view);
    return false;
}
}

void InstallRPCNameRegistration()
{
    Seams::Set<IScriptRPCMethods>(&s_NameRegistration);
}

void RemoveRPCNameRegistration()
{
    Seams::Set<IScriptRPCMethods>(nullptr);
}

void RegisterRPCName(const char* name)
{
    // Null and empty names are dropped. A name already in the set ends here too, so repeated
    // declarations across scripts are registered with the transport once.
    if (name == nullptr || *name == '\0' || !ScriptRPCNames().insert(EngineString(name)).second)
        return;
    // Every name shares the one handler, which tells the calls apart by call.name. Without a
    // manager the name just waits in the set.
    if (NetworkManager* const manager = GetNetworkManagerPtr())
        manager->GetContext().Peer().RegisterRPC(name, &ReceiveRPC, nullptr);
}

// Brings a manager's transport up to date with the names collected so far, including those that
// arrived before the manager existed.
void RegisterScriptRPCNames(NetworkManager& manager)
{
    for (const EngineString& name : ScriptRPCNames())
        manager.GetContext().Peer().RegisterRPC(name.c_str(), &ReceiveRPC, nullptr);
}

// Message layout: view ID, mode, arguments. The arguments are packed before anything runs, so a
// call that fails to pack neither runs locally nor goes out.
void NetworkView::RPCCall(const char* name, RPCMode mode, ScriptingArrayPtr arguments)
{
    NetworkManager& manager = GetNetworkManager();
    Tamso::GameObject* const gameObject = GetGameObject();
    if (!CanSendRPC(manager, *this, name) || gameObject == nullptr)
        return;
    NetKit::BitStream stream;
    if (!WriteViewID(stream, *this, name))
        return;
    WriteMode(stream, mode);
    // The end of the header is where the arguments begin; the local run rewinds to this point.
    const size_t argumentStart = stream.GetNumberOfBitsUsed();
    if (!PackRPCCall(*gameObject, name, stream, arguments, *this))
        return;
    // Keep what the local run needs: it may destroy this view.
    const NetworkViewID viewID = m_ViewID;
    const int group = static_cast<int>(m_Group);
    // A call to everyone runs here directly from the packed stream, with this peer's own address
    // as sender, so local scripts decode the same bits that the others receive.
    if (GetRPCReceivers(mode) == kRPCAll)
    {
        stream.SetReadOffset(argumentStart);
        InvokeRPCOnGameObject(*gameObject, name, stream, manager.GetContext().Peer().GetInternalAddress(), viewID,
                              manager.GetNetworkTimeMilliseconds(), *this);
    }
    // Uses only locals: after the local run, this view's members may no longer exist.
    manager.GetRPC().SendRPCByMode(name, GetRPCWireMode(mode), stream, viewID, group);
}

// Message layout: view ID, mode, one relay bit, the target's player ID if that bit is set, then
// the arguments. ReceiveRPC reads them in the same order.
void NetworkView::RPCCallSpecificTarget(const char* name, NetworkPlayer target, ScriptingArrayPtr arguments)
{
    NetworkManager& manager = GetNetworkManager();
    Tamso::GameObject* const gameObject = GetGameObject();
    if (!CanSendRPC(manager, *this, name) || gameObject == nullptr)
        return;
    NetKit::BitStream stream;
    if (!WriteViewID(stream, *this, name))
        return;
    WriteMode(stream, kRPCSpecificTarget);
    NetworkPlayerRecord addressed;
    // A player this peer has a record of is addressed directly, with relay bit 0. A client that
    // does not know the target sends to the server with relay bit 1 and the target's ID; a server
    // has no such fallback and reports an error.
    if (const NetworkPlayerRecord* const record = manager.GetSession().FindPlayerByID(target))
    {
        stream.WriteBit(false);
        addressed = *record;
    }
    else if (const NetworkPlayerRecord* const server =
                 manager.GetSession().IsClient() ? manager.GetSession().FindPlayerByID(kServerPlayer) : nullptr)
    {
        stream.WriteBit(true);
        stream.WriteInt32(target);
        addressed = *server;
    }
    else
    {
        NetError(this, "Can't send RPC function because the target is not connected to the server.");
        return;
    }
    if (PackRPCCall(*gameObject, name, stream, arguments, *this))
        manager.GetRPC().SendRPCToPlayer(name, addressed, stream, static_cast<int>(m_Group));
}

// Handles each arriving call in a fixed order: header, relay, view lookup, group check,
// forwarding, local run. A relayed call ends at the relay step and does not run on this peer.
void ReceiveRPC(const NetKit::RPCCall& call, void*)
{
    NetworkManager* const manager = GetNetworkManagerPtr();
    if (manager == nullptr || call.name == nullptr)
        return;
    const NetKit::NetString senderText = call.sender.ToString();
    NetKit::BitStream stream;
    stream.AssignBits(call.data, call.bitCount);
    NetworkViewID viewID;
    uint8_t modeBits = 0;
    if (!viewID.Read(stream) || !stream.ReadBits(&modeBits, kRPCModeBitCount, true))
    {
        NetError(nullptr, "Damaged RPC '%s' from %s ignored: its view ID or mode is cut short", call.name,
                 senderText.c_str());
        return;
    }
    const RPCMode mode = RPCModeFromBits(modeBits);
    NetLogFull(nullptr, "Received RPC '%s'- mode %d - sender %s", call.name, static_cast<int>(GetRPCReceivers(mode)),
               senderText.c_str());

    bool relay = false;
    // Only calls to one player carry the relay bit. When no bits are left, the call counts as
    // direct.
    if (GetRPCReceivers(mode) == kRPCSpecificTarget && stream.GetNumberOfUnreadBits() > 0)
        stream.ReadBit(relay);
    if (relay)
    {
        int32_t target = kNoPlayer;
        if (!stream.ReadInt32(target))
        {
            NetError(nullptr, "Damaged RPC '%s' from %s ignored: its relay target is cut short", call.name,
                     senderText.c_str());
            return;
        }
        // Only a server relays, and only for its own clients.
        if (!manager->GetSession().IsServer() || manager->GetSession().FindPlayerByAddress(call.sender) == nullptr)
        {
            NetError(nullptr, "RPC '%s' from %s asks for a relay this peer does not give: ignored", call.name,
                     senderText.c_str());
            return;
        }
        NetLogFull(nullptr, "Relay RPC to specifc target - player ID %s", FormatString("%d", target).c_str());
        // The header is rebuilt with relay bit 0 and without the target ID, so the receiver treats
        // the call as direct. Only the unread bits, the arguments, are copied over.
        NetKit::BitStream relayed;
        // Cannot fail here: the field widths that Read uses yield no ID beyond the limits Write
        // accepts.
        viewID.Write(relayed);
        relayed.WriteBits(&modeBits, kRPCModeBitCount, true);
        relayed.WriteBit(false);
        relayed.WriteFrom(stream, stream.GetNumberOfUnreadBits());
        manager->GetRPC().RelayRPCToPlayer(call.name, relayed, target);
        return;
    }

    // An unknown ID, a view of another class and a view without a game object all end up as a null
    // game object and get the same error.
    NetworkView* const view = dynamic_cast<NetworkView*>(manager->GetStateSync().FindView(viewID));
    Tamso::GameObject* const gameObject = view != nullptr ? view->GetGameObject() : nullptr;
    if (gameObject == nullptr)
    {
        NetError(nullptr, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", call.name,
                 viewID.ToString().c_str());
        return;
    }
    const int group = static_cast<int>(view->GetGroup());
    // Needs the view, since the message itself does not carry the group.
    if (!manager->GetSession().IsPlayerReceivingGroup(call.sender, group))
    {
        NetLog(view, "RPC %s is ignored since the group of the network view is disabled.", call.name);
        return;
    }
    // A call without a time stamp is given this peer's current network time for the local run;
    // ForwardRPC still gets the optional time as it arrived.
    const NetKit::NetTime time = call.time.value_or(manager->GetNetworkTimeMilliseconds());
    // Comes before the local run, in which a script may destroy the view. It passes the original
    // bits, header included, not the partly read stream.
    manager->GetRPC().ForwardRPC(call.name, mode, viewID, group, call.time, call.sender, call.data, call.bitCount);
    InvokeRPCOnGameObject(*gameObject, call.name, stream, call.sender, viewID, time, *view);
}
