#include "Runtime/Mono/ScriptComponents/ScriptingSendMessage.h"

#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
Tamso::GameObject* GameObjectOf(const Transform* transform)
{
    return transform != nullptr ? transform->GetGameObject() : nullptr;
}
}

bool ScriptingSendMessage(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActive())
        return false;
    const int gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethod* method = behaviour->FindMethod(methodName);
        if (method == nullptr)
            continue;
        behaviour->InvokeMethodOrCoroutine(method, argument);
        received = true;
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return true;
    }
    return received;
}

bool ScriptingSendMessageUpwards(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    bool received = ScriptingSendMessage(gameObject, methodName, argument);
    const Transform* transform = gameObject.GetTransform();
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (Tamso::GameObject* ancestor = GameObjectOf(parent))
            received |= ScriptingSendMessage(*ancestor, methodName, argument);
    return received;
}

bool ScriptingBroadcastMessage(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    bool received = ScriptingSendMessage(gameObject, methodName, argument);
    const Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return received;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (Tamso::GameObject* child = GameObjectOf(transform->GetChild(i)))
            received |= ScriptingBroadcastMessage(*child, methodName, argument);
    return received;
}

void SendMessageWrapper(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument,
                        SendMessageOptions)
{
    ScriptingSendMessage(gameObject, methodName, argument);
}

void SendMessageUpwardsWrapper(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument,
                               SendMessageOptions)
{
    ScriptingSendMessageUpwards(gameObject, methodName, argument);
}

void BroadcastMessageWrapper(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument,
                             SendMessageOptions)
{
    ScriptingBroadcastMessage(gameObject, methodName, argument);
}
