/*
 * Builds game objects from component names, sends a message to the active ones, and finds game
 * objects or components by tag, type or place in the hierarchy. The variadic creators end in
 * CreateGameObjectV, which makes a bare game object, activates it if asked and then adds the named
 * components. Tag searches walk the static tagged list, so they see only game objects whose node
 * was put there as active. Hierarchy searches follow transforms and go nowhere from a game object
 * without one.
 */
#include "Runtime/Scene/GameObjectUtility.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

using Tamso::Component;
using Tamso::GameObject;

template<> constinit Seam<ITagNames> Seams::Slot<ITagNames>{"ITagNames", SeamNeed::kRequired};

namespace
{
constexpr uint16_t kMainCameraTag = 5;

const SeamListing s_TagNamesListing{Seams::Slot<ITagNames>};

GameObject& NewNamedGameObject(const char* name, HideFlags hideFlags)
{
    GameObject* const gameObject = TAMSO_NEW_ALIGNED(GameObject, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    gameObject->AssignNewInstanceID();
    if (hideFlags != 0)
        gameObject->SetHideFlags(hideFlags);
    // Hide flags are already set here, so Reset and the awake both run with them; the awake comes
    // last, when the name is set too.
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return *gameObject;
}

void AppendDerivedComponents(const GameObject& gameObject, int classID, dynamic_array<Component*>& result)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The stored class ID is tested first, so only matching entries are resolved.
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
            continue;
        if (Component* const component = gameObject.GetComponentPtrAtIndex(i))
            result.push_back(component);
    }
}
}

GameObject& CreateGameObject(const char* name, const char* component, ...)
{
    va_list rest;
    va_start(rest, component);
    GameObject& gameObject = CreateGameObjectV(name, true, kNoHideFlags, component, rest);
    va_end(rest);
    return gameObject;
}

GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, HideFlags hideFlags, const char* component, ...)
{
    va_list rest;
    va_start(rest, component);
    GameObject& gameObject = CreateGameObjectV(name, activate, hideFlags, component, rest);
    va_end(rest);
    return gameObject;
}

GameObject& CreateGameObjectV(const char* name, bool activate, HideFlags hideFlags, const char* component, va_list rest)
{
    GameObject& gameObject = NewNamedGameObject(name, hideFlags);
    // Activated before the components are added, so each one joins a game object whose own flag is
    // already set.
    if (activate)
        gameObject.Activate();
    AddComponentsByNameV(gameObject, component, rest);
    return gameObject;
}

void AddComponentsByName(GameObject& gameObject, const char* first, ...)
{
    va_list rest;
    va_start(rest, first);
    AddComponentsByNameV(gameObject, first, rest);
    va_end(rest);
}

void AddComponentsByNameV(GameObject& gameObject, const char* first, va_list rest)
{
    // The names end at a null pointer, which callers must pass last: "Transform", "Camera",
    // nullptr tries two components, and a null first adds none. A name that fails is logged and
    // the next is still tried.
    for (const char* name = first; name != nullptr; name = va_arg(rest, const char*))
    {
        EngineString error;
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ErrorStringWithID(error.c_str(), gameObject.GetInstanceID());
    }
}

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data)
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(GameObject), &gameObjects, 0);
    // Instance IDs are kept instead of pointers because a handler may destroy game objects still
    // to come. Sorting fixes the order: 12, -4, 8 is sent as -4, 8, 12. Game objects created
    // during the send are not reached.
    dynamic_array<int> activeIDs(kMemTempAlloc);
    for (Object* const object : gameObjects)
    {
        if (static_cast<GameObject*>(object)->IsActive())
            activeIDs.push_back(object->GetInstanceID());
    }
    std::sort(activeIDs.begin(), activeIDs.end());
    for (const int instanceID : activeIDs)
    {
        // Looked up afresh and asked again, as an earlier handler may have destroyed or
        // deactivated it.
        GameObject* const gameObject = static_cast<GameObject*>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->SendMessageToComponents(message, data);
    }
}

GameObject* FindGameObjectWithTag(uint16_t tag)
{
    // UpdateActiveListNode pushes at the front, so among several matches the one it listed last is
    // met first. It puts tag 0 in the other list.
    const GameObject::ActiveList& tagged = GameObject::GetActiveTaggedList();
    for (const GameObject::ActiveList::Node* node = tagged.Begin(); node != tagged.End(); node = node->GetNext())
    {
        if (node->GetOwner()->GetTag() == tag)
            return node->GetOwner();
    }
    return nullptr;
}

void FindGameObjectsWithTag(uint16_t tag, dynamic_array<GameObject*>& result)
{
    const GameObject::ActiveList& tagged = GameObject::GetActiveTaggedList();
    for (const GameObject::ActiveList::Node* node = tagged.Begin(); node != tagged.End(); node = node->GetNext())
    {
        // Appends in list order; what result already holds stays.
        if (node->GetOwner()->GetTag() == tag)
            result.push_back(node->GetOwner());
    }
}

Behaviour* FindMainCamera()
{
    const GameObject::ActiveList& tagged = GameObject::GetActiveTaggedList();
    for (const GameObject::ActiveList::Node* node = tagged.Begin(); node != tagged.End(); node = node->GetNext())
    {
        if (node->GetOwner()->GetTag() != kMainCameraTag)
            continue;
        Behaviour* const camera = static_cast<Behaviour*>(node->GetOwner()->QueryComponentDerivedFrom(ClassID(Camera)));
        // A tagged game object without a camera, or with a disabled one, does not end the search.
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

void ResetAndAwakeObject(Object& object)
{
    object.Reset();
    object.ResetFromContext();
    object.AwakeAfterLoad(kDefaultAwakeFromLoad);
}

// Script components share one class ID, so for them the managed classes are compared: the script's
// own class or a subclass of it matches. Without a script, a host or a managed class the result is
// null.
Component* QueryComponentByTypeOrScript(GameObject& gameObject, int classID, Object* script)
{
    if (classID != ClassID(MonoBehaviour))
        return gameObject.QueryComponentDerivedFrom(classID);
    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    if (script == nullptr || host == nullptr)
        return nullptr;
    const ScriptingClassPtr scriptClass = host->GetScriptClass(*script);
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        Component* const component = gameObject.GetComponentPtrAtIndex(i);
        // A component without a cached managed object is passed over before the host is asked for
        // its class.
        if (component == nullptr || component->GetCachedScriptingObject() == nullptr)
            continue;
        const ScriptingClassPtr own = host->GetScriptComponentClass(*component);
        if (own != nullptr && (own == scriptClass || host->ScriptingClassIsSubclassOf(own, scriptClass)))
            return component;
    }
    return nullptr;
}

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                             dynamic_array<Component*>& result)
{
    // Cuts off the whole branch, since whatever lies below an inactive game object is inactive as
    // well. Matches are appended parent first, then subtree by subtree.
    if (!includeInactive && !gameObject.IsActive())
        return;
    AppendDerivedComponents(gameObject, classID, result);
    const Transform* const transform = gameObject.GetTransform();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform* const child = transform->GetChild(i);
        if (GameObject* const childObject = child != nullptr ? child->GetGameObject() : nullptr)
            GetComponentsInChildren(*childObject, includeInactive, classID, result);
    }
}

Component* FindComponentInParentsExactType(GameObject& gameObject, int classID)
{
    // Starts at the game object itself, then climbs. A transform without a game object is skipped
    // and the climb goes on; with no transform at all, even the game object's own components are
    // not searched.
    for (const Transform* walk = gameObject.GetTransform(); walk != nullptr; walk = walk->GetParent())
    {
        GameObject* const owner = walk->GetGameObject();
        if (Component* const found = owner != nullptr ? owner->QueryComponentExactType(classID) : nullptr)
            return found;
    }
    return nullptr;
}

EngineString ObjectToDebugString(Object* object)
{
    if (object == nullptr)
        return "null";
    EngineString typeName;
    if (object->GetClassID() == ClassID(MonoBehaviour))
    {
        if (IScriptingHost* const host = Seams::Get<IScriptingHost>())
            typeName = host->GetScriptComponentTypeName(*object);
    }
    else
    {
        typeName = EngineString("TamsoEngine.") + object->GetClassName();
    }
    // A Camera named Eye gives "Eye (TamsoEngine.Camera)"; a script component without a host gives
    // "Eye ()".
    return FormatString("%s (%s)", object->GetName(), typeName.c_str());
}

int StringToTagOrRaise(ScriptingStringPtr name)
{
    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    const EngineString text = host != nullptr ? host->ScriptingStringArgToStdString(name) : EngineString();
    ITagNames* const tags = Seams::Get<ITagNames>();
    const int tag = tags != nullptr ? tags->StringToTag(text.c_str()) : -1;
    // -1 stands for an unknown name and also for absent tag names; 0 is a valid tag and passes.
    if (tag == -1)
        RaiseTamsoException("Tag: %s is not defined!", text.c_str());
    return tag;
}

void OpenConsoleFile()
{
    ErrorString("Opening Console File is not supported on this platform.");
}
