/*
 * Delivers a named message to the script components of one game object, of it and its ancestors,
 * or of its whole subtree. The upward and broadcast sends first gather instance IDs and then run
 * the single-object send on each, so handlers can change the hierarchy without upsetting the walk.
 * The wrappers at the end forward to these sends and drop the result.
 */
#include "Runtime/Mono/ScriptComponents/ScriptingSendMessage.h"

#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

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
    // The ID is copied before any handler runs, because the reference cannot be used to ask
    // whether the object still exists once a handler has destroyed it.
    const int gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    // The count is read anew on each pass, so components a handler appends are reached by the same
    // send.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // Without a managed instance there is nothing to call the method on, so such a component
        // does not count as a receiver.
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethod* method = behaviour->FindMethod(methodName);
        if (method == nullptr)
            continue;
        behaviour->InvokeMethodOrCoroutine(method, argument);
        received = true;
        // This must come before the loop touches gameObject again. The answer is true because the
        // handler that destroyed the object did receive the message.
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return true;
    }
    return received;
}

namespace
{
// The game objects a send reaches, by instance ID, taken before any handler runs: a handler may
// destroy or move any of them, and each is looked up again before its send.
void CollectAncestors(const Tamso::GameObject& gameObject, dynamic_array<int>& ids)
{
    const Transform* transform = gameObject.GetTransform();
    // The walk starts at the parent, so the game object itself is not added; the caller puts it in
    // first.
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (const Tamso::GameObject* ancestor = GameObjectOf(parent))
            ids.push_back(ancestor->GetInstanceID());
}

// Depth first, each game object before its children.
void CollectSubtree(const Tamso::GameObject& gameObject, dynamic_array<int>& ids)
{
    // Adding the object before descending gives the send order: A with children B and D, where B
    // holds C, yields A, B, C, D.
    ids.push_back(gameObject.GetInstanceID());
    const Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (const Tamso::GameObject* child = GameObjectOf(transform->GetChild(i)))
            CollectSubtree(*child, ids);
}

bool SendToEach(const dynamic_array<int>& ids, const char* methodName, ScriptingObjectPtr argument)
{
    bool received = false;
    for (const int id : ids)
    {
        Object* const object = Object::IDToPointer(id);
        // An ID that no longer resolves is skipped, and the class check keeps the cast valid. The
        // compound assignment still makes the call after an earlier success, so one receiver does
        // not end the send; an inactive object adds false and the later ones still get their turn.
        if (object != nullptr && object->GetClassID() == ClassID(GameObject))
            received |= ScriptingSendMessage(*static_cast<Tamso::GameObject*>(object), methodName, argument);
    }
    return received;
}
}

bool ScriptingSendMessageUpwards(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    dynamic_array<int> ids(kMemTempAlloc);
    // The list lives in temporary memory and holds the starting object first, so its scripts hear
    // the message before those of the parent.
    ids.push_back(gameObject.GetInstanceID());
    CollectAncestors(gameObject, ids);
    return SendToEach(ids, methodName, argument);
}

bool ScriptingBroadcastMessage(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    dynamic_array<int> ids(kMemTempAlloc);
    CollectSubtree(gameObject, ids);
    return SendToEach(ids, methodName, argument);
}

void SendMessageWrapper(Tamso::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument,
                        SendMessageOptions)
{
    // The result is dropped, so the calling script is not told whether any component had the
    // method.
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
