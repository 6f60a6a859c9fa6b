/*
 * Carries out the destroy, unload, find and get-component requests of scripts on native objects.
 * Objects arrive as instance IDs, pointers or managed types, are resolved through the object table
 * or the type registry, and search results go back as managed objects. The searches narrow by
 * native class ID first; where that cannot tell script classes apart, they compare the managed
 * class of the wrapper or instance.
 */
#include "Runtime/Mono/ScriptComponents/ScriptObjectOperations.h"

#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

namespace
{
bool IsScriptableObject(const Object& object)
{
    // The class ID is tested first because it is what makes the cast valid. Editor scriptable
    // objects have their own script type and give false.
    return object.GetClassID() == ClassID(MonoBehaviour) &&
           static_cast<const MonoBehaviour&>(object).GetScriptType() == kScriptTypeScriptableObjectDerived;
}

// Mode 1 keeps objects of the running scene only: not from a file, active game objects, and
// components of active game objects (scriptable objects have none and pass).
bool IsLiveSceneObject(Object& object)
{
    if (object.IsPersistent())
        return false;
    if (Tamso::GameObject* gameObject = dynamic_cast<Tamso::GameObject*>(&object))
        return gameObject->IsActive();
    if (Tamso::Component* component = dynamic_cast<Tamso::Component*>(&object))
    {
        if (IsScriptableObject(object))
            return true;
        // Past the scriptable-object exit, a component without a game object is rejected rather
        // than taken as live.
        const Tamso::GameObject* gameObject = component->GetGameObject();
        return gameObject != nullptr && gameObject->IsActive();
    }
    // Whatever is neither a game object nor a component has no active state to test, so not being
    // persistent is enough.
    return true;
}

bool IsOfClassOrSubclass(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    // Equality is tested on its own, so the result does not depend on whether the subclass query
    // counts a class as its own subclass.
    return klass == base || ScriptingClassIsSubclassOf(klass, base);
}
}

void DisableBehavioursOfGameObject(Tamso::GameObject& gameObject)
{
    // The count is read again on each pass, so a list that shrinks during SetEnabled is not
    // indexed past its end.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Behaviour* behaviour = dynamic_cast<Behaviour*>(gameObject.GetComponentPtrAtIndex(i)))
            behaviour->SetEnabled(false);
}

void DestroyObjectFromScripting(int instanceID, float delay)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
        return;
    if (delay <= 0.0F)
    {
        if (Behaviour* behaviour = dynamic_cast<Behaviour*>(object))
            behaviour->SetEnabled(false);
        else if (Tamso::GameObject* gameObject = dynamic_cast<Tamso::GameObject*>(object))
        {
            DisableBehavioursOfGameObject(*gameObject);
            // One level down only: with A holding B and B holding C, destroying A disables the
            // behaviours of A and B here and leaves those of C as they are.
            if (const Transform* transform = gameObject->GetTransform())
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                    if (const Transform* child = transform->GetChild(i))
                        if (Tamso::GameObject* childObject = child->GetGameObject())
                            DisableBehavioursOfGameObject(*childObject);
        }
    }
    // A positive delay skips the disabling above, so with a delay of 2 the behaviours stay enabled
    // while the object waits; with 0 they are already off when the destruction is queued.
    DestroyObjectDelayed(object, delay);
}

void DestroyImmediateFromScripting(Object* object)
{
    DestroyObjectWithChecks(object, false);
}

void UnloadAssetFromScripting(Object* object)
{
    // The instance ID is handed on instead of the pointer, since the unload may be put off until a
    // camera has finished drawing.
    if (object != nullptr)
        UnloadObjectWhenAllowed(object->GetInstanceID());
}

ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int mode)
{
    // A null type and a type the registry has no class for both end in the same error below.
    const ScriptingClassPtr klass =
        systemType != nullptr ? GetClassFromSystemType(GetScriptingManager().GetScriptingTypeRegistry(), systemType) : nullptr;
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = GetClassIDFromScriptingClass(klass);
    if (classID == -1)
    {
        const EngineString message = EngineString("FindAllObjectsOfType: The type has to be derived from TamsoEngine.Object. Type is ") +
                                     GetScriptingClassName(klass) + ".";
        ErrorString(message.c_str());
        return nullptr;
    }
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    // This search can be wider than the type asked for, because script classes share a native
    // class ID; the loop below narrows it.
    Object::FindAllDerivedObjects(classID, &instanceIDs, 1);
    dynamic_array<ScriptingObjectPtr> wrappers(kMemTempAlloc);
    for (int instanceID : instanceIDs)
    {
        Object& object = *Object::IDToPointer(instanceID);
        // Only kFindAll lets objects with the don't-save flag through; the other two modes drop
        // them before a wrapper is made.
        if (mode != kFindAll && (object.GetHideFlags() & kHideFlagDontSave) != 0)
            continue;
        if (mode == kFindSceneObjects && !IsLiveSceneObject(object))
            continue;
        const ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&object);
        if (wrapper == nullptr)
            continue;
        // For these native classes the class ID does not settle the managed type. Asked for script
        // class Foo, the search may also return a component of an unrelated class Bar; its wrapper
        // is neither Foo nor a subclass, so it is dropped here.
        const int objectClassID = object.GetClassID();
        if ((Object::IsDerivedFromClassID(objectClassID, ClassID(MonoBehaviour)) ||
             Object::IsDerivedFromClassID(objectClassID, ClassID(Cubemap))) &&
            !IsOfClassOrSubclass(GetScriptingObjectClass(wrapper), klass))
            continue;
        wrappers.push_back(wrapper);
    }
    // The array is made after the filtering so that its length is exact. No match gives an empty
    // array, which callers can tell from the null of an invalid type.
    const ScriptingArrayPtr array = CreateScriptingArray(klass, static_cast<int>(wrappers.size()));
    for (size_t i = 0; i < wrappers.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), wrappers[i]);
    return array;
}

ScriptingObjectPtr GetComponentByNameFromScript(Tamso::GameObject& gameObject, const char* typeName)
{
    const int classID = Object::StringToClassID(typeName);
    if (classID != -1 && Object::IsDerivedFromClassID(classID, ClassID(Component)))
    {
        Tamso::Component* component = gameObject.QueryComponentDerivedFrom(classID);
        return component != nullptr ? GetOrCreateScriptingWrapper(component) : nullptr;
    }
    const MonoScript* script = FindScriptByClassName(typeName);
    const ScriptingClassPtr scriptClass = script != nullptr ? script->GetScriptClass() : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    // The first match in component order wins, and subclasses count: asking for Base returns a
    // Derived component that stands before a Base one.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID(MonoBehaviour)))
            continue;
        const MonoBehaviour* behaviour = static_cast<const MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // A component without a managed instance has no class to compare and is passed over.
        const ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance != nullptr && IsOfClassOrSubclass(GetScriptingObjectClass(instance), scriptClass))
            return instance;
    }
    return nullptr;
}
