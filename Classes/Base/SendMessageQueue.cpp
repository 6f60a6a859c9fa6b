/*
 * Carries plug-in messages from any thread to script methods. TamsoSendMessage copies the texts
 * into a message and pushes it; the frame's drain swaps the whole list out under the lock and
 * delivers it unlocked. Delivery finds the target object, converts the tagged argument to a
 * managed value and sends it. Objects are looked up at delivery, so a target may be created after
 * its message was queued.
 */
#include "Classes/Base/SendMessageQueue.h"

#include <cstring>
#include <utility>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/ScriptComponents/ScriptingSendMessage.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kMaxArgumentNesting = 10;
// Shared by all conversions and not guarded by the lock, so conversions must stay on one thread.
int s_ArgumentNesting = 0;

// Counts one conversion level for the lifetime of a local, so every return path restores the
// count.
class ArgumentNesting
{
public:
    ArgumentNesting() { ++s_ArgumentNesting; }
    ~ArgumentNesting() { --s_ArgumentNesting; }
    ArgumentNesting(const ArgumentNesting&) = delete;
    ArgumentNesting& operator=(const ArgumentNesting&) = delete;
    bool TooDeep() const { return s_ArgumentNesting > kMaxArgumentNesting; }
};

ScriptingObjectPtr Box(ScriptingClassPtr klass, void* value)
{
    // Boxing copies the value into a new managed object, so callers may pass the address of a
    // local.
    return klass != nullptr ? AsScripting(mono_value_box(mono_domain_get(), AsMono(klass), value)) : nullptr;
}

ScriptingObjectPtr ConvertArray(const MessageArgument& argument)
{
    // The element class is Object because one array may mix boxed numbers, strings and further
    // arrays.
    MonoClass* const objectClass = mono_class_from_name(mono_get_corlib(), "System", "Object");
    const int count = static_cast<int>(argument.arrayValue.size());
    const ScriptingArrayPtr array = CreateScriptingArray(AsScripting(objectClass), count);
    // Each element re-enters ConvertMessageArgument one level deeper. Elements of the tenth nested
    // array would be level 11 and become null, while the array itself is still created.
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, ConvertMessageArgument(argument.arrayValue[i]));
    return reinterpret_cast<ScriptingObjectPtr>(array);
}
}

void SendMessageQueue::Push(QueuedMessage message)
{
    const Mutex::AutoLock lock(m_Lock);
    // The message arrives by value and is moved in, so its texts are copied before the lock is
    // taken.
    m_Messages.push_back(std::move(message));
}

void SendMessageQueue::Drain(Delivery deliver)
{
    {
        const Mutex::AutoLock lock(m_Lock);
        // Set while a delivery is under way; a nested drain must leave here, or it would swap the
        // list being iterated.
        if (m_Draining)
            return;
        m_Draining = true;
        // m_Delivering is empty here, so producers continue with an empty list that keeps its
        // earlier capacity. With A and B queued, a C pushed by A's receiver lands in m_Messages
        // and waits for the next drain.
        std::swap(m_Messages, m_Delivering);
    }
    for (const QueuedMessage& message : m_Delivering)
        deliver(message);
    // The list is emptied before the flag drops, as the next drain's swap would otherwise put
    // delivered messages back in the queue.
    m_Delivering.clear();
    const Mutex::AutoLock lock(m_Lock);
    m_Draining = false;
}

int SendMessageQueue::GetCount()
{
    const Mutex::AutoLock lock(m_Lock);
    // Messages already taken by a running drain are not counted.
    return static_cast<int>(m_Messages.size());
}

SendMessageQueue& GetSendMessageQueue()
{
    static SendMessageQueue s_Queue;
    return s_Queue;
}

void DrainSendMessageQueue(SendMessageQueue& queue)
{
    queue.Drain(&DeliverQueuedMessage);
}

void DeliverQueuedMessage(const QueuedMessage& message)
{
    const char* const objectName = message.objectName.c_str();
    Transform* const transform = FindActiveTransformByPath(objectName);
    // A path without an active match and a missing game object end the same way: the message is
    // logged and dropped, not retried.
    Tamso::GameObject* const gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    if (gameObject == nullptr)
    {
        PrintConsole("SendMessage: object %s not found!\n", objectName);
        return;
    }
    const ScriptingObjectPtr argument = ConvertMessageArgument(message.argument);
    if (!ScriptingSendMessage(*gameObject, message.methodName.c_str(), argument))
        PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", objectName,
                     message.methodName.c_str());
}

ScriptingObjectPtr ConvertMessageArgument(const MessageArgument& argument)
{
    // Must be constructed before the depth test, which counts the current level: the tenth level
    // passes, the eleventh gives null.
    const ArgumentNesting nesting;
    if (nesting.TooDeep())
        return nullptr;
    MonoManager* const manager = GetMonoManagerPtr();
    switch (argument.kind)
    {
    case MessageArgument::kInteger:
    {
        int32_t value = argument.intValue;
        return manager != nullptr ? Box(manager->GetCommonClasses().int32, &value) : nullptr;
    }
    case MessageArgument::kFloat:
    {
        float value = argument.floatValue;
        return manager != nullptr ? Box(manager->GetCommonClasses().floatSingle, &value) : nullptr;
    }
    case MessageArgument::kString:
        return reinterpret_cast<ScriptingObjectPtr>(
            CreateScriptingStringWithLength(argument.stringValue.data(), argument.stringValue.size()));
    case MessageArgument::kArray: return ConvertArray(argument);
    default: return nullptr;
    }
}

void TamsoSendMessage(const char* objectName, const char* methodName, const char* message)
{
    QueuedMessage queued;
    queued.objectName = objectName != nullptr ? objectName : "";
    queued.methodName = methodName != nullptr ? methodName : "";
    queued.argument.kind = MessageArgument::kString;
    // The number fields are not read for a string argument; the kind alone selects what is
    // converted.
    queued.argument.intValue = -1;
    queued.argument.floatValue = -1.0f;
    if (message != nullptr)
        queued.argument.stringValue.assign(message, std::strlen(message));
    GetSendMessageQueue().Push(std::move(queued));
}
