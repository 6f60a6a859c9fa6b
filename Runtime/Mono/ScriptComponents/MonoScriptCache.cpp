/*
 * Classifies a script class and resolves the methods the engine calls on it, once per cache, so
 * that callers can index a table instead of searching by name. The build stops early with an error
 * type for classes that cannot be scripts. Otherwise it collects the methods by name, then fills a
 * table holding the fixed slots first and the message handler's messages after them. A method with
 * an unsuitable signature leaves its entry null, usually with a logged error. The cache is
 * reference counted and is freed by the last release.
 */
#include "Runtime/Mono/ScriptComponents/MonoScriptCache.h"

#include <initializer_list>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

// Indexed by slot number, so the order must match the slot constants. "Start" and "Main" appear
// twice because each has a plain slot and a coroutine slot, told apart in CheckedSlotMethod.
const char* const ScriptMethodNames[kScriptMethodSlotCount] = {
    "Update",  "LateUpdate",    "FixedUpdate",       "Awake",         "Start",
    "Main",    "OnRenderObject", "OnEnable",         "OnDisable",     "OnDisableINTERNAL",
    "Start",   "Main",          "OnRenderImage",     "OnDrawGizmos",  "OnGUI",
    "OnValidate", "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead"};

template<> constinit Seam<IScriptRPCMethods> Seams::Slot<IScriptRPCMethods>{"IScriptRPCMethods", SeamNeed::kRequired};

namespace
{
// Script checks carry this mode and file; their identifier is the script manager's instance ID.
const int kScriptCheckMode = 0x804;
const char* const kCacheFile = "Runtime/Mono/MonoScriptCache";

const SeamListing s_RPCMethodsListing{Seams::Slot<IScriptRPCMethods>};

// Runtime type codes of the message parameters that are plain values.
const int kBooleanTypeCode = MONO_TYPE_BOOLEAN;
const int kInt32TypeCode = MONO_TYPE_I4;
const int kSingleTypeCode = MONO_TYPE_R4;

struct ScriptCheckContext
{
    // Borrowed from the cache being built, so the context must not outlive it.
    const char* className;
    const Object* script;
    const Object* manager;
};

void LogScriptCheck(const char* text, const Object* script, const Object* manager, int line)
{
    LogStringToConsole(text, 0, kCacheFile, line, kScriptCheckMode, script != nullptr ? script->GetInstanceID() : 0,
                       manager != nullptr ? manager->GetInstanceID() : 0);
}

void LogScriptCheck(const std::string& text, const ScriptCheckContext& context, int line)
{
    LogScriptCheck(text.c_str(), context.script, context.manager, line);
}

const char* ClassNameOrEmpty(ScriptingClassPtr klass)
{
    // Callers build std::string values from the result, which a null pointer would break, hence
    // the empty string.
    return klass != nullptr ? GetScriptingClassName(klass) : "";
}

bool IsGenericClass(ScriptingClassPtr klass)
{
    MonoClass* mono = AsMono(klass);
    // Mono names a generic definition with a backtick and its parameter count, as in List`1. The
    // type test adds constructed instances of generic classes.
    return std::strchr(mono_class_get_name(mono), '`') != nullptr ||
           mono_type_get_type(mono_class_get_type(mono)) == MONO_TYPE_GENERICINST;
}

bool DerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    // A base class the manager does not have is null and counts as "not derived".
    return base != nullptr && ScriptingClassIsSubclassOf(klass, base);
}

// Fills methodCache with one method per name. Of several methods sharing a name, such as
// overloads, the first one the registry lists is kept and the others are ignored.
void CollectMethods(MonoScriptCache& cache, ScriptingMethodRegistry& registry)
{
    dynamic_array<ScriptingMethod*> methods(kMemTempAlloc);
    registry.AllMethods(cache.klass, methods, kInstanceMethodsOnly);
    for (ScriptingMethod* method : methods)
    {
        const char* name = GetScriptingMethodName(method);
        // Tested before the copy is made, since a key that emplace rejected would never be freed.
        if (cache.methodCache.find(name) != cache.methodCache.end())
            continue;
        // The map stores bare pointers, so the cache makes its own copy of the name, terminator
        // included, and ReleaseScriptCache frees it under the same memory label.
        const size_t length = std::strlen(name) + 1;
        char* copy = static_cast<char*>(TAMSO_MALLOC(kMemScriptManager, length));
        std::memcpy(copy, name, length);
        cache.methodCache.emplace(copy, method);
    }
}

bool ReturnsEnumerator(const ScriptingMethod* method, const CommonScriptingClasses& common)
{
    // Only the exact return type counts; a method declared to return a class that implements the
    // enumerator interface is treated as an ordinary method.
    return common.iEnumerator != nullptr && GetScriptingMethodReturnClass(method) == common.iEnumerator;
}

// Returns the method if it may fill the slot, otherwise null. Slots with parameters go through
// CheckScriptMethodSignature; the remaining ones must take no parameters and, apart from the start
// and main slots, must not be coroutines.
ScriptingMethod* CheckedSlotMethod(int slot, ScriptingMethod* method, const MonoScriptCache& cache,
                                   const CommonScriptingClasses& common, const ScriptCheckContext& context)
{
    const auto checked = [&](std::initializer_list<ScriptingClassPtr> expected, int count) {
        return CheckScriptMethodSignature(method, cache.klass, expected.begin(), count, context.script, context.manager)
                   ? method
                   : nullptr;
    };
    switch (slot)
    {
    case kRenderImageFilterSlot:
        return checked({common.renderTexture, common.renderTexture}, 2);
    case kSerializeNetworkViewSlot:
        // The second parameter is optional. One parameter is checked against the bit stream alone;
        // any other count is checked against both types, so a method with three parameters is
        // rejected as not having exactly 2.
        return checked({common.bitStream, common.networkMessageInfo}, GetScriptingMethodParameterCount(method) == 1 ? 1 : 2);
    case kNetworkInstantiateSlot:
        return checked({common.networkMessageInfo}, 1);
    case kAudioFilterReadSlot:
        return checked({common.floatSingleArray, common.int32}, 2);
    default:
        break;
    }

    const std::string prefix = std::string("Script error (") + context.className + "): " + ScriptMethodNames[slot];
    if (GetScriptingMethodParameterCount(method) != 0)
    {
        LogScriptCheck(prefix + "() can not take parameters.", context, __LINE__);
        return nullptr;
    }
    // An ordinary Start or Main passes here for both of its slots, the plain one and the coroutine
    // one.
    if (!ReturnsEnumerator(method, common))
        return method;
    // No error is logged, because the same coroutine is accepted when its coroutine slot is
    // checked. A null plain slot beside a filled coroutine slot thus marks a coroutine.
    if (slot == kStartSlot || slot == kMainSlot)
        return nullptr;
    if (slot == kCoroutineStartSlot || slot == kCoroutineMainSlot)
        return method;
    LogScriptCheck(prefix + "() can not be a coroutine.", context, __LINE__);
    return nullptr;
}

bool MessageParameterAccepted(const ScriptingMethod* method, const MessageIdentifier& message,
                              const CommonScriptingClasses& common)
{
    // Reads parameter 0 unconditionally, so the method must have one; CheckedMessageMethod has
    // already dealt with the other counts.
    const ScriptingClassPtr parameter = GetScriptingMethodParameterClass(method, 0);
    const int typeCode = GetScriptingMethodParameterTypeCode(method, 0);
    const int id = message.parameterType;
    if (message.scriptParameterName != nullptr && parameter == FindEngineScriptingClass(message.scriptParameterName, true))
        return true;
    // A parameter declared as the base object class can receive the message's data whatever its
    // type. Messages with id -1 do not get this shortcut.
    if (parameter == common.systemObject && id != -1)
        return true;
    // The null test keeps a missing collision class from matching a parameter whose class is also
    // null.
    if (id == kMessageParamCollision2D && common.collision2D != nullptr && parameter == common.collision2D)
        return true;
    if (id == kMessageParamCollision && common.collision != nullptr && parameter == common.collision)
        return true;
    // Ids in this range are engine class IDs. The method may declare the message's class or a base
    // of it, but not a more derived one, as the message might carry something else.
    if (id > 0 && id < kMessageParamInt)
    {
        const int declared = GetClassIDFromScriptingClass(parameter);
        if (declared != -1 && Object::IsDerivedFromClassID(id, declared))
            return true;
    }
    // Plain values are matched by runtime type code, exactly and without conversion: an int
    // message does not fit a float parameter.
    return id == kMessageParamControllerColliderHit || (typeCode == kBooleanTypeCode && id == kMessageParamBool) ||
           (typeCode == kSingleTypeCode && id == kMessageParamFloat) || (typeCode == kInt32TypeCode && id == kMessageParamInt);
}

std::string ExpectedMessageParameterName(const MessageIdentifier& message)
{
    if (message.parameterType == kMessageParamCollision2D)
        return "Collision2D";
    if (message.parameterType == kMessageParamCollision)
        return "Collision";
    // With id -1 there is no class ID to look up, so the script-side name is the only one
    // available.
    if (message.parameterType == -1)
        return message.scriptParameterName != nullptr ? message.scriptParameterName : "";
    const EngineString& name = Object::ClassIDToString(message.parameterType);
    return std::string(name.data(), name.size());
}

ScriptingMethod* CheckedMessageMethod(const MessageIdentifier& message, ScriptingMethod* method,
                                      const CommonScriptingClasses& common, const ScriptCheckContext& context)
{
    const std::string prefix = std::string("Script error: ") + message.name + "\n";
    const int count = GetScriptingMethodParameterCount(method);
    if (count >= 2)
    {
        LogScriptCheck(prefix + "The message must have 0 or 1 parameters.\nThe message will be ignored.", context, __LINE__);
        return nullptr;
    }
    // A method may always leave the parameter out, even when the message carries data.
    if (count == 0)
        return method;
    if (message.parameterType == kMessageParamNone)
    {
        LogScriptCheck(prefix + "The message may not have any parameters.\nThe message will be ignored.", context, __LINE__);
        return nullptr;
    }
    if (MessageParameterAccepted(method, message, common))
        return method;
    LogScriptCheck(prefix + "This message parameter has to be of type: " + ExpectedMessageParameterName(message) +
                       "\nThe message will be ignored.",
                   context, __LINE__);
    return nullptr;
}

void ReportRPCMethods(const MonoScriptCache& cache, const CommonScriptingClasses& common)
{
    IScriptRPCMethods* const methods = Seams::Get<IScriptRPCMethods>();
    // Without a receiver or without the RPC attribute class there is nothing to report, and the
    // cache is still complete.
    if (methods == nullptr || common.rpc == nullptr)
        return;
    // Walks the collected names, so an overload that CollectMethods dropped is not examined for
    // the attribute.
    for (const auto& [name, method] : cache.methodCache)
    {
        if (ScriptingMethodHasAttribute(method, common.rpc))
            methods->AddRPCMethod(name);
    }
}
}

bool IsValidScriptType(int scriptType)
{
    return scriptType == kScriptTypeMonoBehaviourDerived || scriptType == kScriptTypeScriptableObjectDerived ||
           scriptType == kScriptTypeEditorScriptableObjectDerived;
}

EngineString FormatScriptTypeError(int scriptType, const char* fileName)
{
    const char* format = nullptr;
    switch (scriptType)
    {
    case kScriptTypeNotInitialized:
        format = "The class in script file named '%s' is not yet initialized!";
        break;
    case kScriptTypeNothingDerived:
        format = "The class defined in the script file named '%s' is not derived from MonoBehaviour or ScriptableObject!";
        break;
    case kScriptTypeClassNotFound:
        format = "The class defined in script file named '%s' does not match the file name!";
        break;
    case kScriptTypeClassIsAbstract:
        format = "The class in script file named '%s' is abstract. The script class can't be abstract!";
        break;
    case kScriptTypeClassIsInterface:
        format = "The class in script file named '%s' is an interface. The script can't be an interface!";
        break;
    case kScriptTypeClassIsGeneric:
        format = "The class in script file named '%s' is generic. Generic MonoBehaviours are not supported!";
        break;
    case kScriptTypeScriptMissing:
        return "The referenced script on this Behaviour is missing!";
    default:
        // Valid script types end here as well, so an empty result means there is no error to show.
        return EngineString();
    }
    return FormatString(format, fileName);
}

ScriptingMethod* MonoScriptCache::FindMethod(const char* name) const
{
    const auto found = methodCache.find(name);
    return found != methodCache.end() ? found->second : nullptr;
}

// Never returns null: an unusable class gives a cache whose scriptType tells why. The caller owns
// the first reference and gives it back with ReleaseScriptCache.
MonoScriptCache* BuildScriptCache(ScriptingClassPtr klass, bool, const Object* script)
{
    MonoScriptCache* cache = TAMSO_NEW(MonoScriptCache, kMemScriptManager)();
    cache->klass = klass;
    if (klass == nullptr)
    {
        // The early returns leave the method table unfilled, so scriptType has to be checked
        // before indexing methods.
        cache->scriptType = kScriptTypeClassNotFound;
        return cache;
    }
    cache->className = GetScriptingClassName(klass);
    // Interfaces carry the abstract flag in their metadata too, so they are also reported as
    // abstract.
    if ((mono_class_get_flags(AsMono(klass)) & MONO_TYPE_ATTR_ABSTRACT) != 0)
    {
        cache->scriptType = kScriptTypeClassIsAbstract;
        return cache;
    }
    if (IsGenericClass(klass))
    {
        cache->scriptType = kScriptTypeClassIsGeneric;
        return cache;
    }

    // The manager is fetched only now, which lets a cache for a null class be built while no
    // manager exists.
    ScriptingManager& manager = GetScriptingManager();
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    if (DerivesFrom(klass, common.monoBehaviour))
        cache->scriptType = kScriptTypeMonoBehaviourDerived;
    else if (DerivesFrom(klass, common.scriptableObject))
        cache->scriptType = kScriptTypeScriptableObjectDerived;
    else
    {
        cache->scriptType = kScriptTypeNothingDerived;
        return cache;
    }

    // Has to run before the two loops below, whose FindMethod calls search what it collects.
    CollectMethods(*cache, manager.GetScriptingMethodRegistry());
    const MessageHandler& handler = GetMessageHandler();
    // Message i sits at kScriptMethodSlotCount + i; with 20 slots, message 3 is entry 23. Entries
    // start as null, which stands for "the class does not handle this".
    cache->methods.resize_initialized(kScriptMethodSlotCount + handler.GetMessageCount(), nullptr);

    const ScriptCheckContext context = {cache->className, script, &manager};
    for (int slot = 0; slot < kScriptMethodSlotCount; ++slot)
    {
        if (ScriptingMethod* method = cache->FindMethod(ScriptMethodNames[slot]))
            cache->methods[slot] = CheckedSlotMethod(slot, method, *cache, common, context);
    }
    for (int index = 0; index < handler.GetMessageCount(); ++index)
    {
        const MessageIdentifier message = handler.GetMessageIdentifier(index);
        // A skipped message keeps its null entry, so the later indexes still line up with the
        // handler's.
        if ((message.options & kMessageOptionScripts) == 0)
            continue;
        if (ScriptingMethod* method = cache->FindMethod(message.name))
            cache->methods[kScriptMethodSlotCount + index] = CheckedMessageMethod(message, method, common, context);
    }
    ReportRPCMethods(*cache, common);
    return cache;
}

void RetainScriptCache(MonoScriptCache* cache)
{
    // The caller must already hold a live reference or be handed one, since a count that has
    // reached zero means the cache is being freed.
    cache->refCount.fetch_add(1, std::memory_order_seq_cst);
}

void ReleaseScriptCache(MonoScriptCache* cache)
{
    // fetch_sub returns the count before the subtraction: 2 means another holder remains, 1 means
    // this was the last reference.
    if (cache == nullptr || cache->refCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    // Destroying the map would not free the key text. No lookup may follow this loop, as the keys
    // then point to freed memory.
    for (const auto& entry : cache->methodCache)
        TAMSO_FREE(kMemScriptManager, const_cast<char*>(entry.first));
    TAMSO_DELETE(cache, kMemScriptManager);
}

// Checks the parameter count first and then each type, logging at most one error per call. The
// expected array must hold at least count entries.
bool CheckScriptMethodSignature(const ScriptingMethod* method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                                int count, const Object* script, const Object* scriptManager)
{
    // Starts in the middle of a bracket because both messages below put their own opening in
    // front, giving for example "Script error (Player): OnRenderImage."
    const std::string name = std::string(ClassNameOrEmpty(klass)) + "): " + GetScriptingMethodName(method) + ".\n";
    if (GetScriptingMethodParameterCount(method) != count)
    {
        LogScriptCheck(FormatString("%sThe function must have exactly %i parameters.\n%s", ("Script error (" + name).c_str(),
                                    count, "The function will be ignored.").c_str(),
                       script, scriptManager, __LINE__);
        return false;
    }
    ScriptingManager* manager = GetScriptingManagerPtr();
    const ScriptingClassPtr systemObject = manager != nullptr ? manager->GetCommonClasses().systemObject : nullptr;
    for (int i = 0; i < count; ++i)
    {
        const ScriptingClassPtr parameter = GetScriptingMethodParameterClass(method, i);
        // The test runs from the expected class to the declared one, so a method may declare a
        // base class of what it will be passed. An expected class that is null can be met only by
        // a base object parameter.
        if (parameter == systemObject || (expected[i] != nullptr && ScriptingClassIsSubclassOf(expected[i], parameter)))
            continue;
        // Lists the full expected signature, not just the parameter that failed, joined as "A and
        // B".
        std::string types;
        for (int k = 0; k < count; ++k)
            types += std::string(k != 0 ? " and " : "") + ClassNameOrEmpty(expected[k]);
        const std::string text = "Script error(" + name + "The function parameters have to be of type: " + types + ".\n" +
                                 "The function will be ignored.";
        LogScriptCheck(text.c_str(), script, scriptManager, __LINE__);
        return false;
    }
    return true;
}

