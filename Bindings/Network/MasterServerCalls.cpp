/*
 * Turns the interface's host list into managed HostData objects for scripts. The poll copies the
 * list, finds the managed class and resolves its field offsets, then creates and fills one object
 * for each host and stores it in the result array at the same index. Values are written straight
 * into the objects by offset, so the types used here have to agree with the managed declaration.
 */
#include "Bindings/Network/MasterServerCalls.h"

#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"

namespace
{
// The field offsets of HostData, looked up once per call.
struct HostDataFields
{
    int nat;
    int gameType;
    int gameName;
    int connectedPlayers;
    int playerLimit;
    int ip;
    int port;
    int passwordProtected;
    int comment;
    int guid;

    // Fields are found by their managed names, so renaming one in the managed class has to be
    // matched here.
    explicit HostDataFields(ScriptingClassPtr klass)
        : nat(GetScriptingFieldOffset(klass, "m_Nat")),
          gameType(GetScriptingFieldOffset(klass, "m_GameType")),
          gameName(GetScriptingFieldOffset(klass, "m_GameName")),
          connectedPlayers(GetScriptingFieldOffset(klass, "m_ConnectedPlayers")),
          playerLimit(GetScriptingFieldOffset(klass, "m_PlayerLimit")),
          ip(GetScriptingFieldOffset(klass, "m_IP")),
          port(GetScriptingFieldOffset(klass, "m_Port")),
          passwordProtected(GetScriptingFieldOffset(klass, "m_PasswordProtected")),
          comment(GetScriptingFieldOffset(klass, "m_Comment")),
          guid(GetScriptingFieldOffset(klass, "m_GUID"))
    {
    }
};

// The text is handed over as a C string, so the managed copy ends at the first zero character.
void StoreString(ScriptingObjectPtr object, int offset, const EngineString& text)
{
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(object, offset),
                            reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(text.c_str())));
}

ScriptingObjectPtr NewHostData(ScriptingClassPtr klass, const HostDataFields& fields, const HostRecord& record)
{
    const ScriptingObjectPtr host = ScriptingObjectNew(klass);
    ScriptingFieldAt<int32_t>(host, fields.nat) = record.useNat;
    StoreString(host, fields.gameType, record.gameType);
    StoreString(host, fields.gameName, record.gameName);
    ScriptingFieldAt<int32_t>(host, fields.connectedPlayers) = record.connectedPlayers;
    ScriptingFieldAt<int32_t>(host, fields.playerLimit) = record.playerLimit;
    // This field takes a managed string array instead of a single string, so it can carry several
    // addresses for one host.
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(host, fields.ip),
                            reinterpret_cast<ScriptingObjectPtr>(ScriptingStringArrayResult(record.ip)));
    ScriptingFieldAt<int32_t>(host, fields.port) = record.port;
    // The flag is written as a 32-bit integer, as the NAT value is, and not as a one-byte boolean.
    ScriptingFieldAt<int32_t>(host, fields.passwordProtected) = record.passwordProtected ? 1 : 0;
    StoreString(host, fields.comment, record.comment);
    StoreString(host, fields.guid, record.guid);
    return host;
}
}

MasterServerInterface& GetMasterServerInterface()
{
    return *GetMasterServerInterfacePtr();
}

ScriptingArrayPtr PollHostListForScripting()
{
    // A copy: the list may change while the array is built.
    const HostList hosts = GetMasterServerInterface().GetHostList();
    const ScriptingClassPtr klass = FindScriptingBindingClass("TamsoEngine", "HostData");
    // Null means that the managed class was not found; an empty host list still gives an array, of
    // length 0.
    if (klass == nullptr)
        return nullptr;
    const HostDataFields fields(klass);
    const ScriptingArrayPtr array = CreateScriptingArray(klass, static_cast<int>(hosts.size()));
    for (size_t i = 0; i < hosts.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), NewHostData(klass, fields, hosts[i]));
    return array;
}
