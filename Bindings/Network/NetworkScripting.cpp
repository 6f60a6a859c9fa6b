// The networking's scripting side: the argument block of remote procedure calls and its typed
// decoding, OnSerializeNetworkView with a stream over the view's serializer, and
// OnNetworkInstantiate of network-instantiated clones.
#include "Bindings/Network/NetworkScripting.h"

#include <cstring>
#include <vector>

#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkStateSerializer.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The element-type codes the runtime reports for parameters.
enum RPCTypeCode
{
    kCodeBoolean = MONO_TYPE_BOOLEAN,
    kCodeInt = MONO_TYPE_I4,
    kCodeFloat = MONO_TYPE_R4,
    kCodeString = MONO_TYPE_STRING,
    // This code does not tell one struct from another, and the array code does not name the
    // element type, so both need a look at the class as well.
    kCodeValueType = MONO_TYPE_VALUETYPE,
    kCodeArray = MONO_TYPE_SZARRAY
};

constexpr const char* kRPCThreadNotAttached = "Thread is not attached to scripting runtime";
// Strings travel as at most this many UTF-8 bytes.
constexpr size_t kLongestRPCString = NetworkStateSerializer::kStringLimit - 1;

// The value types a call may carry.
enum RPCValueKind
{
    kValueNone,
    kValuePlayer,
    kValueViewID,
    kValueVector3,
    kValueQuaternion,
    kValueMessageInfo
};

RPCValueKind RPCValueKindOf(ScriptingClassPtr klass)
{
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    // Null is ruled out before the comparisons, as it would otherwise match any common class that
    // is itself null.
    if (klass == nullptr)
        return kValueNone;
    if (klass == common.networkPlayer)
        return kValuePlayer;
    if (klass == common.networkViewID)
        return kValueViewID;
    if (klass == common.vector3)
        return kValueVector3;
    if (klass == common.quaternion)
        return kValueQuaternion;
    if (klass == common.networkMessageInfo)
        return kValueMessageInfo;
    return kValueNone;
}

int RPCTypeCodeOfClass(ScriptingClassPtr klass)
{
    return mono_type_get_type(mono_class_get_type(AsMono(klass)));
}

ScriptingClassPtr RPCElementClassOf(ScriptingClassPtr arrayClass)
{
    return AsScripting(mono_class_get_element_class(AsMono(arrayClass)));
}

// The bytes one element of an allowed array takes; 0 for an element class no call carries.
size_t RPCArrayElementSize(ScriptingClassPtr element)
{
    // Sender and receiver both multiply this size by the element count to move an array as raw
    // bytes, and the receiver also bounds the count with it. A change here changes the format of
    // the block, so both ends have to agree on it.
    MonoClass* const mono = AsMono(element);
    if (mono == mono_get_boolean_class() || mono == mono_get_byte_class())
        return 1;
    if (mono == mono_get_int32_class() || mono == mono_get_single_class())
        return 4;
    switch (RPCValueKindOf(element))
    {
    case kValuePlayer:
        return sizeof(NetworkPlayer);
    case kValueViewID:
        return sizeof(NetworkViewID);
    case kValueVector3:
        return sizeof(Vector3f);
    case kValueQuaternion:
        return sizeof(Quaternionf);
    // Element classes such as string and the message info end here, and the callers take 0 as
    // unsupported.
    default:
        return 0;
    }
}

// The type names for a message; the runtime's copies freed with it.
class RPCTypeName
{
public:
    // A null class is accepted: the name stays null and c_str() answers "null", so a message can
    // be built either way.
    explicit RPCTypeName(ScriptingClassPtr klass)
        : m_Name(klass != nullptr ? mono_type_get_name(mono_class_get_type(AsMono(klass))) : nullptr)
    {
    }
    ~RPCTypeName() { mono_free(m_Name); }
    // The destructor frees the name, so a copy would free it a second time.
    RPCTypeName(const RPCTypeName&) = delete;
    RPCTypeName& operator=(const RPCTypeName&) = delete;
    const char* c_str() const { return m_Name != nullptr ? m_Name : "null"; }

private:
    char* m_Name;
};

void ReportRPCError(const EngineString& message, const Object& context)
{
    ErrorStringObject(message.c_str(), &context);
}

// Whether a supplied argument's class stands for the declared parameter's: the same type code,
// and for value types and arrays the same class or element class.
bool RPCArgumentMatches(ScriptingClassPtr declared, int declaredCode, ScriptingClassPtr supplied)
{
    if (RPCTypeCodeOfClass(supplied) != declaredCode)
        return false;
    if (declaredCode == kCodeValueType)
        return supplied == declared;
    // Without this comparison an int array would pass for a float array, as both have the same
    // type code.
    if (declaredCode == kCodeArray)
        return RPCElementClassOf(supplied) == RPCElementClassOf(declared);
    return true;
}

// One entry of the argument block; false when the argument cannot travel (logged).
bool WriteRPCArgument(NetworkStateSerializer& serializer, int code, ScriptingClassPtr declared, ScriptingObjectPtr argument,
                   const char* methodName, int index, const Object& context)
{
    // Strings and arrays are used through the object reference itself. Everything else arrives as
    // a boxed value, whose data begins at the object's first field.
    void* const data = code == kCodeString || code == kCodeArray ? nullptr : GetScriptingObjectFirstField(argument);
    switch (code)
    {
    case kCodeBoolean:
    {
        // The boxed value is read as a byte and compared with zero, so what is serialized is a
        // proper true or false.
        bool value = *static_cast<const uint8_t*>(data) != 0;
        serializer.SerializeBool(value);
        return true;
    }
    case kCodeInt:
        serializer.SerializeInt(*static_cast<int32_t*>(data));
        return true;
    case kCodeFloat:
        serializer.SerializeFloat(*static_cast<float*>(data), 0.0F);
        return true;
    case kCodeString:
    {
        EngineString text = ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(argument)).c_str();
        if (text.size() > kLongestRPCString)
            ReportRPCError("Strings sent via RPC calls may not be larger than 4096 UTF8 characters", context);
        serializer.SerializeString(text);
        return true;
    }
    case kCodeValueType:
        switch (RPCValueKindOf(declared))
        {
        case kValuePlayer:
            // A player travels as the one 32-bit integer at the start of the struct.
            // ReadRPCArgument rebuilds it from the same integer, so the two have to change
            // together.
            serializer.SerializeInt(*static_cast<int32_t*>(data));
            return true;
        case kValueViewID:
        {
            NetworkViewID id;
            std::memcpy(&id, data, sizeof(id));
            serializer.SerializeViewID(id);
            // An ID that cannot be sent shows only in the serializer's state, so the state is
            // asked here, while the parameter index and the ID are still at hand for the message.
            if (serializer.IsOK())
                return true;
            ReportRPCError(FormatString("Sending RPC '%s' failed because parameter %d holds the view ID %s, which a "
                                         "call cannot carry",
                                         methodName, index, id.ToString().c_str()),
                            context);
            return false;
        }
        case kValueVector3:
            serializer.SerializeVector3(*static_cast<Vector3f*>(data), 0.0F);
            return true;
        case kValueQuaternion:
            serializer.SerializeQuaternion(*static_cast<Quaternionf*>(data), 0.0F);
            return true;
        // A message info lands here and is reported as unsupported: it is never sent, since the
        // receiver supplies its own.
        default:
            break;
        }
        break;
    case kCodeArray:
    {
        const ScriptingArrayPtr array = reinterpret_cast<ScriptingArrayPtr>(argument);
        // The size comes from the declared class; RPCArgumentMatches has already made sure that
        // the supplied array has the same element class.
        const size_t elementSize = RPCArrayElementSize(RPCElementClassOf(declared));
        if (elementSize == 0)
            break;
        int32_t count = GetScriptingArraySize(array);
        // The count goes first and the elements follow as one run of bytes: an int array of 3
        // gives the count 3 and then 12 bytes. An empty array sends the count alone, since it has
        // no element 0 whose address could be taken.
        serializer.SerializeInt(count);
        if (count > 0)
            serializer.SerializeBytes(static_cast<uint8_t*>(GetScriptingArrayElementAddress(array, 0, static_cast<int>(elementSize))),
                                      static_cast<size_t>(count) * elementSize);
        return true;
    }
    default:
        break;
    }
    // The breaks above lead here: an unknown type code, a struct that cannot travel or an array of
    // unsupported elements.
    const RPCTypeName name(declared);
    ReportRPCError(FormatString("Sending RPC failed because '%s' parameter %d (%s) is not supported.", methodName, index,
                                 name.c_str()),
                    context);
    return false;
}

// One decoded argument's storage: the largest value a call carries is the message info.
struct alignas(8) RPCArgumentSlot
{
    // The size fits the largest struct, and the invoked method is given the slot's address, so a
    // slot has to stay in place until the call returns.
    uint8_t bytes[sizeof(NetworkMessageInfo)];
};

// The argument of one declared parameter read from the block; null when it cannot be.
void* ReadRPCArgument(NetworkStateSerializer& serializer, NetKit::BitStream& stream, int code, ScriptingClassPtr declared,
                   const NetworkMessageInfo& info, RPCArgumentSlot& slot)
{
    // The cases mirror WriteRPCArgument, because the declared signature alone decides what is read
    // next: a change in width or order on one side has to be made on the other. Values go into the
    // slot and its address is returned, while strings and arrays are returned as the object
    // reference itself. That is the form in which the runtime expects the arguments of an invoked
    // method.
    switch (code)
    {
    case kCodeBoolean:
    {
        // The local starts with a value, so the slot is defined even after a failed read; the
        // caller finds the failure in the serializer's state.
        bool value = false;
        serializer.SerializeBool(value);
        slot.bytes[0] = value ? 1 : 0;
        return &slot;
    }
    case kCodeInt:
    {
        int32_t value = 0;
        serializer.SerializeInt(value);
        std::memcpy(slot.bytes, &value, sizeof(value));
        return &slot;
    }
    case kCodeFloat:
    {
        float value = 0.0F;
        serializer.SerializeFloat(value, 0.0F);
        std::memcpy(slot.bytes, &value, sizeof(value));
        return &slot;
    }
    case kCodeString:
    {
        EngineString text;
        serializer.SerializeString(text);
        return CreateScriptingStringWithLength(text.c_str(), text.size());
    }
    case kCodeValueType:
        switch (RPCValueKindOf(declared))
        {
        case kValuePlayer:
        {
            int32_t value = kNoPlayer;
            serializer.SerializeInt(value);
            std::memcpy(slot.bytes, &value, sizeof(value));
            return &slot;
        }
        case kValueViewID:
        {
            NetworkViewID value;
            serializer.SerializeViewID(value);
            std::memcpy(slot.bytes, &value, sizeof(value));
            return &slot;
        }
        case kValueVector3:
        {
            Vector3f value(0.0F, 0.0F, 0.0F);
            serializer.SerializeVector3(value, 0.0F);
            std::memcpy(slot.bytes, &value, sizeof(value));
            return &slot;
        }
        case kValueQuaternion:
        {
            Quaternionf value(0.0F, 0.0F, 0.0F, 1.0F);
            serializer.SerializeQuaternion(value, 0.0F);
            std::memcpy(slot.bytes, &value, sizeof(value));
            return &slot;
        }
        case kValueMessageInfo:
            // Nothing is read from the block here: the parameter gets a copy of the info that came
            // with the arriving call.
            std::memcpy(slot.bytes, &info, sizeof(info));
            return &slot;
        default:
            return nullptr;
        }
    case kCodeArray:
    {
        const ScriptingClassPtr element = RPCElementClassOf(declared);
        const size_t elementSize = RPCArrayElementSize(element);
        int32_t count = 0;
        // The check below compares bits. An int element needs 32, so with 100 unread bits a count
        // of 3 passes with 96 and a count of 4 fails with 128. The product is formed in 64 bits,
        // so a huge count cannot wrap round to a small one.
        serializer.SerializeInt(count);
        // A count the payload cannot hold is refused before any array is made.
        if (elementSize == 0 || !serializer.IsOK() || count < 0 ||
            static_cast<uint64_t>(count) * elementSize * 8 > stream.GetNumberOfUnreadBits())
            return nullptr;
        const ScriptingArrayPtr array = CreateScriptingArray(element, count);
        if (count > 0)
        {
            uint8_t* const bytes = static_cast<uint8_t*>(GetScriptingArrayElementAddress(array, 0, static_cast<int>(elementSize)));
            serializer.SerializeBytes(bytes, static_cast<size_t>(count) * elementSize);
            // The elements were copied as raw bytes, so each non-zero byte is brought to 1, the
            // value that the single boolean case stores for true.
            if (AsMono(element) == mono_get_boolean_class())
            {
                for (int32_t i = 0; i < count; ++i)
                    bytes[i] = bytes[i] != 0 ? 1 : 0;
            }
        }
        return array;
    }
    default:
        return nullptr;
    }
}

// Carries both ends of a remote call and two script messages. PackRPCParameters checks the
// arguments against the method's signature and writes them in order; InvokeRPCMethod reads them
// back by the same signature and runs the method. The methods that run script code first make sure
// that the thread is attached, give the script its own copy of the message info and log an
// exception instead of passing it on. The class has no data members, so one object can serve both
// interfaces.
class NetworkScriptCalls final : public INetworkScriptCalls, public INetworkInstantiateMessages
{
public:
    bool PackRPCParameters(const ScriptingMethod& method, NetKit::BitStream& stream, ScriptingArrayPtr arguments,
                           const Object& context, bool write) override
    {
        const char* const methodName = GetScriptingMethodName(&method);
        const int supplied = GetScriptingArraySize(arguments);
        const int declared = GetScriptingMethodParameterCount(&method);
        // One argument may be missing, for a message info at the end. With 3 declared, 2 supplied
        // pass here and the loop then checks the class of the third parameter; 1 or 4 supplied are
        // refused at once.
        if (supplied != declared && supplied + 1 != declared)
        {
            ReportRPCError(FormatString("Sending RPC '%s' failed because the number of supplied parameters doesn't "
                                         "match the rpc declaration. Expected %d but got %d parameters.",
                                         methodName, declared, supplied),
                            context);
            return false;
        }
        // Without write the arguments go into this local stream, which is dropped on return. A
        // caller can thus run the same checks and get the same messages while its own stream stays
        // untouched.
        NetKit::BitStream scratch;
        NetworkStateSerializer serializer(write ? stream : scratch, false);
        const ScriptingClassPtr messageInfo = GetMonoManager().GetCommonClasses().networkMessageInfo;
        for (int i = 0; i < declared; ++i)
        {
            const ScriptingClassPtr parameter = GetScriptingMethodParameterClass(&method, i);
            const int code = GetScriptingMethodParameterTypeCode(&method, i);
            // This holds only when one argument fewer was supplied, and then only for the last
            // declared parameter, so returning here skips nothing that should have been written.
            if (i == supplied)
            {
                // The null test matters when the message info class itself is null: an unknown
                // parameter class would otherwise be taken for it.
                if (parameter != nullptr && parameter == messageInfo)
                    return true;
                ReportRPCError(FormatString("Sending RPC '%s' failed because the number of supplied parameters "
                                             "doesn't match the RPC declaration. Expected %d but got %d parameters.",
                                             methodName, declared, supplied),
                                context);
                return false;
            }
            const ScriptingObjectPtr argument = GetScriptingArrayObjectElement(arguments, i);
            // The block has no mark for a null argument, and the class of the argument is needed
            // next, so null is refused here, for strings and arrays too.
            if (argument == nullptr)
            {
                ReportRPCError(FormatString("Sending RPC failed because '%s' parameter %d was null", methodName, i),
                                context);
                return false;
            }
            const ScriptingClassPtr argumentClass = GetScriptingObjectClass(argument);
            if (!RPCArgumentMatches(parameter, code, argumentClass))
            {
                const RPCTypeName expected(parameter);
                const RPCTypeName got(argumentClass);
                ReportRPCError(FormatString("Sending RPC failed because '%s' parameter %d didn't match the RPC "
                                             "declaration. Expected '%s' but got '%s'",
                                             methodName, i, expected.c_str(), got.c_str()),
                                context);
                return false;
            }
            // The failure has already been reported by the callee. When writing to the caller's
            // stream, the arguments before this one are in it by now.
            if (!WriteRPCArgument(serializer, code, parameter, argument, methodName, i, context))
                return false;
        }
        return true;
    }

    bool InvokeRPCMethod(MonoBehaviour& script, const ScriptingMethod& method, NetKit::BitStream& stream,
                         const NetworkMessageInfo& info, const Object& context) override
    {
        const int declared = GetScriptingMethodParameterCount(&method);
        // The slots get their full number before the loop, because the argument list keeps
        // pointers into them; a vector that grew meanwhile would move the slots and leave those
        // pointers dangling.
        std::vector<RPCArgumentSlot> slots(static_cast<size_t>(declared > 0 ? declared : 0));
        std::vector<void*> arguments(slots.size(), nullptr);
        NetworkStateSerializer serializer(stream, true);
        bool matched = true;
        for (int i = 0; i < declared && matched; ++i)
        {
            arguments[i] = ReadRPCArgument(serializer, stream, GetScriptingMethodParameterTypeCode(&method, i),
                                        GetScriptingMethodParameterClass(&method, i), info, slots[i]);
            // Both tests are needed: null marks a parameter that cannot be decoded, while a read
            // that failed in the serializer still returns the slot's address. The loop stops at
            // the first failure, since later parameters would be read from the wrong position.
            matched = arguments[i] != nullptr && serializer.IsOK();
        }
        const ScriptingObjectPtr instance = script.GetInstance();
        if (!matched || instance == nullptr)
        {
            ReportRPCError(FormatString("Failed to invoke arriving RPC method because the parameters didn't match the "
                                         "function declaration. '%s' of '%s'.",
                                         GetScriptingMethodName(&method), script.GetScriptClassName().c_str()),
                            context);
            return false;
        }
        if (!IsCurrentThreadAttachedToScripting())
        {
            ErrorString(kRPCThreadNotAttached);
            return false;
        }
        ScriptingObjectPtr exception = nullptr;
        const ScriptingObjectPtr returned = InvokeScriptingMethod(&method, instance, arguments.data(), &exception);
        if (exception != nullptr)
        {
            LogScriptingException(exception, script.GetInstanceID(), "");
            return false;
        }
        // A void method returns null. Any other result goes to the script, which can carry it on
        // as a coroutine.
        if (returned != nullptr)
            script.StartCoroutineFromReturnValue(const_cast<ScriptingMethod*>(&method), returned);
        return true;
    }

    void SerializeScriptState(MonoBehaviour& script, const ScriptingMethod& method, NetworkStateSerializer& serializer,
                              const NetworkMessageInfo& info) override
    {
        if (!IsCurrentThreadAttachedToScripting())
        {
            ErrorString(kRPCThreadNotAttached);
            return;
        }
        const ScriptingClassPtr streamClass = GetMonoManager().GetCommonClasses().bitStream;
        if (streamClass == nullptr)
            return;
        const ScriptingObjectPtr stream = ScriptingObjectNew(streamClass);
        // The handle borrows the caller's serializer for the length of this call. The script's
        // stream calls find it there through SerializerOfStream, so it has to be set before the
        // method is invoked.
        SetScriptingObjectRecord(stream, &serializer);
        // The script gets the address of this struct, so it is given a copy and cannot change the
        // caller's info.
        NetworkMessageInfo copy = info;
        // The stream is an object and passed as its reference; the info is a struct and passed by
        // the address of its value.
        void* arguments[] = {stream, &copy};
        ScriptingObjectPtr exception = nullptr;
        InvokeScriptingMethod(&method, script.GetInstance(), arguments, &exception);
        // A script keeping the stream cannot reach the serializer any more.
        SetScriptingObjectRecord(stream, nullptr);
        // The exception is looked at only after the handle was cleared, so the stream loses its
        // serializer whether or not the script threw.
        if (exception != nullptr)
            LogScriptingException(exception, script.GetInstanceID(), "");
    }

    void OnNetworkInstantiate(Tamso::Component& component, const NetworkMessageInfo& info) override
    {
        // The class ID has to be exactly this one, which makes the static cast below valid; other
        // components are passed over without a message.
        if (component.GetClassID() != ClassID(MonoBehaviour))
            return;
        MonoBehaviour& script = static_cast<MonoBehaviour&>(component);
        ScriptingMethod* const method = script.GetMethod(kNetworkInstantiateSlot);
        const ScriptingObjectPtr instance = script.GetInstance();
        // A script that does not declare the message, or has no managed object, is no error: there
        // is nothing to call, so this comes before the thread check and its message.
        if (method == nullptr || instance == nullptr)
            return;
        if (!IsCurrentThreadAttachedToScripting())
        {
            ErrorString(kRPCThreadNotAttached);
            return;
        }
        NetworkMessageInfo copy = info;
        void* arguments[] = {&copy};
        ScriptingObjectPtr exception = nullptr;
        const ScriptingObjectPtr returned = InvokeScriptingMethod(method, instance, arguments, &exception);
        if (exception != nullptr)
            LogScriptingException(exception, script.GetInstanceID(), "");
        else if (returned != nullptr)
            script.StartCoroutineFromReturnValue(method, returned);
    }
};

// The seams are given this object's address, so it has static storage and outlives the install
// call.
NetworkScriptCalls s_NetworkScriptCalls;
}

// Registers the one object under both interfaces, which is how the networking code reaches the
// methods above. It has to run before the first remote call or instantiate message is to reach a
// script.
void InstallNetworkScripting()
{
    Seams::Set<INetworkScriptCalls>(&s_NetworkScriptCalls);
    Seams::Set<INetworkInstantiateMessages>(&s_NetworkScriptCalls);
}
