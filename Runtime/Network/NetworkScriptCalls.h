#pragma once

#include "Platform/NetKit/BitStream.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Utilities/Seam.h"

class MonoBehaviour;
class NetworkStateSerializer;
class Object;
struct ScriptingMethod;

// What the networking needs of the scripting side: the argument block of a remote procedure
// call, its decoding and invocation on arrival, and a script's own state. The bindings register
// it at start-up; while none is registered no call is packed or invoked and no script state is
// serialized.
class INetworkScriptCalls
{
public:
    // Checks the declaration of one script's method against the script's argument array (null
    // for none) and, with write set, appends the argument block to the stream. False, with the
    // reason logged naming the context, when they do not match.
    virtual bool PackRPCParameters(const ScriptingMethod& method, NetKit::BitStream& stream,
                                   ScriptingArrayPtr arguments, const Object& context, bool write) = 0;
    // Decodes the argument block at the stream's read position by the method's declaration and
    // calls it on the script's instance. False when the arguments do not match (logged), the method
    // raised (logged with the script) or the thread is not attached to the runtime.
    virtual bool InvokeRPCMethod(MonoBehaviour& script, const ScriptingMethod& method, NetKit::BitStream& stream,
                                 const NetworkMessageInfo& info, const Object& context) = 0;
    // Calls the script's OnSerializeNetworkView with a stream over the serializer, which the
    // stream cannot reach once the call returns.
    virtual void SerializeScriptState(MonoBehaviour& script, const ScriptingMethod& method,
                                      NetworkStateSerializer& serializer, const NetworkMessageInfo& info) = 0;

protected:
    ~INetworkScriptCalls() = default;
};
template<> Seam<INetworkScriptCalls> Seams::Slot<INetworkScriptCalls>;
