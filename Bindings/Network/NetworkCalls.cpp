/*
 * Adapts script arguments to the network manager and its services, and serves the managed ping and
 * bit stream objects. Both kinds of object name a native record through their handle, which is
 * looked up again on each call. A ping without a record answers with default values, while a
 * stream without one raises an exception. Stream values are handed to the serializer by reference
 * and taken back afterwards, so the same calls serve writing and reading.
 */
#include "Bindings/Network/NetworkCalls.h"

#include <cctype>
#include <limits>
#include <vector>

#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Network/PingTime.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The leading decimal digits of the text; 0 without any, the largest value past 64 bits.
uint64_t LeadingUnsigned64(const char* text)
{
    // Parsing stops at the first character that is no digit: "12ab" gives 12, and "abc" gives 0.
    uint64_t value = 0;
    for (const char* digit = text; std::isdigit(static_cast<unsigned char>(*digit)) != 0; ++digit)
    {
        const uint64_t next = static_cast<uint64_t>(*digit - '0');
        // The test comes before the multiplication, so the product cannot wrap. For
        // 1844674407370955161 followed by the digit 5 the limit is that same number, and the
        // result is exactly the maximum; followed by 6 the limit is one lower, and the function
        // returns the maximum early.
        if (value > (std::numeric_limits<uint64_t>::max() - next) / 10)
            return std::numeric_limits<uint64_t>::max();
        value = value * 10 + next;
    }
    return value;
}

PingTime* NativePing(ScriptingObjectPtr managed)
{
    return ScriptingObjectRecord<PingTime>(managed);
}
}

NetworkConnectionError ConnectToGuidText(const ScriptingStringArg& guid, const ScriptingStringArg& password)
{
    NetKit::PeerGuid target;
    target.value = LeadingUnsigned64(guid.c_str());
    target.systemIndex = 0xFFFF;
    return GetNetworkManager().ConnectToGuid(target, password.c_str());
}

NetworkConnectionError ConnectToAddressList(const ScriptingStringArrayArg& hosts, int remotePort, int localPort,
                                            const ScriptingStringArg& password)
{
    std::vector<EngineString> list;
    list.reserve(hosts.size());
    for (const std::string& host : hosts)
        list.emplace_back(host.c_str());
    return GetNetworkManager().ConnectToIPs(list, remotePort, localPort, password.c_str());
}

void SetConnectionTesterHost(const ScriptingStringArg& host)
{
    NetworkManager& manager = GetNetworkManager();
    NetKit::PeerAddress address = manager.GetServices().GetConnectionTesterAddress();
    // The port is saved before the text is parsed and put back after it, so the parse cannot
    // change it. Unusable text alters only the local copy, and the manager keeps its old address.
    const uint16_t port = address.port;
    if (!address.SetFromText(host.c_str()))
    {
        ErrorString(FormatString("'%s' is no address the connection tester can use", host.c_str()).c_str());
        return;
    }
    address.port = port;
    manager.GetServices().SetConnectionTesterAddress(address);
}

void SetConnectionTesterPort(int port)
{
    NetworkManager& manager = GetNetworkManager();
    NetKit::PeerAddress address = manager.GetServices().GetConnectionTesterAddress();
    address.port = static_cast<uint16_t>(port);
    manager.GetServices().SetConnectionTesterAddress(address);
}

NetworkView* FindNetworkView(const NetworkViewID& id)
{
    // The cast gives null for a view object of another type as well as for a failed lookup.
    return dynamic_cast<NetworkView*>(GetNetworkManager().GetStateSync().FindView(id));
}

void ConstructPing(ScriptingObjectPtr self, const ScriptingStringArg& address)
{
    PingTime::Reference ping = PingTime::Create(address.c_str());
    // The ping is queued while the local reference still holds it; Detach below gives that
    // reference up.
    GetNetworkManager().GetServices().QueuePing(*ping);
    // The script object keeps the creator's reference; its finalizer releases it.
    CountedScriptRecord<PingTime>::Give(self, CountedScriptRecord<PingTime>::Owned(ping.Detach()));
}

void DestroyManagedPing(ScriptingObjectPtr self)
{
    CountedScriptRecord<PingTime>::Release(self);
}

bool ManagedPingIsDone(ScriptingObjectPtr self)
{
    const PingTime* const ping = NativePing(self);
    return ping != nullptr && ping->IsDone();
}

int ManagedPingTime(ScriptingObjectPtr self)
{
    const PingTime* const ping = NativePing(self);
    return ping != nullptr ? ping->GetTime() : -1;
}

EngineString ManagedPingAddress(ScriptingObjectPtr self)
{
    const PingTime* const ping = NativePing(self);
    return ping != nullptr ? ping->GetIP() : EngineString();
}

NetworkStateSerializer& SerializerOfStream(ScriptingObjectPtr stream)
{
    // The stream is tested before its handle is read, so a null stream and a cleared handle end in
    // the same exception.
    NetworkStateSerializer* const serializer = stream != nullptr ? ScriptingObjectRecord<NetworkStateSerializer>(stream)
                                                                 : nullptr;
    if (serializer == nullptr)
        RaiseNullExceptionEmpty();
    return *serializer;
}

void SerializeStreamBool(ScriptingObjectPtr stream, int& value)
{
    NetworkStateSerializer& serializer = SerializerOfStream(stream);
    bool flag = value != 0;
    serializer.SerializeBool(flag);
    value = flag ? 1 : 0;
}

void SerializeStreamChar(ScriptingObjectPtr stream, uint16_t& value)
{
    NetworkStateSerializer& serializer = SerializerOfStream(stream);
    // With 0x0141 held, 0x41 is serialized; reading 0x42 then gives 0x0142. The cast through
    // uint8_t keeps a byte of 0x80 or above from sign-extending over the high byte.
    char low = static_cast<char>(value & 0xFF);
    serializer.SerializeChar(low);
    value = static_cast<uint16_t>((value & 0xFF00) | static_cast<uint8_t>(low));
}

ScriptingStringPtr SerializeStreamString(ScriptingObjectPtr stream, const ScriptingStringArg& value)
{
    NetworkStateSerializer& serializer = SerializerOfStream(stream);
    // The length is passed along in both conversions, so a zero character inside the string does
    // not cut it short.
    EngineString text(value.c_str(), value.length());
    serializer.SerializeString(text);
    return CreateScriptingStringWithLength(text.c_str(), text.size());
}
