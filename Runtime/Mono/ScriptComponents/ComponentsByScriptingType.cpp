/*
 * Finds a game object's components from a managed class or System.Type. The class is first
 * classified: one with an engine class ID is matched by ID, another by the script class of each
 * MonoBehaviour. The find functions stop at the first match, the collect functions append to a
 * caller's list, and the recursive forms run the collect functions over the whole hierarchy. The
 * entry points for managed code then turn the native components into wrappers.
 */
#include "Runtime/Mono/ScriptComponents/ComponentsByScriptingType.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// The capacity a list gets at its first match; an empty search allocates nothing, and the eleventh
// match makes the list grow.
constexpr size_t kFirstReserve = 10;

bool MatchesClassID(int componentClassID, int classID)
{
    // For these classes the IDs must be equal. For others a base class matches too: a search for
    // Component accepts a Transform, since Transform derives from it.
    if (classID == ClassID(Transform) || classID == ClassID(Camera) || classID == ClassID(Animation))
        return componentClassID == classID;
    return Object::IsDerivedFromClassID(componentClassID, classID);
}

bool MatchesScriptClass(const Tamso::GameObject& gameObject, int index, ScriptingClassPtr klass)
{
    // The class ID is tested first because the static_cast below is valid only for a
    // MonoBehaviour.
    if (gameObject.GetComponentClassIDAtIndex(index) != ClassID(MonoBehaviour))
        return false;
    const MonoBehaviour* behaviour = static_cast<const MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
    // A component whose script is missing or failed to load has no class and matches nothing here,
    // though a search by class ID still finds it.
    const ScriptingClassPtr scriptClass = behaviour != nullptr ? behaviour->GetClass() : nullptr;
    return scriptClass != nullptr && (scriptClass == klass || ScriptingClassIsSubclassOf(scriptClass, klass));
}

bool IsSearched(const Tamso::GameObject& gameObject, bool includeInactive)
{
    return includeInactive || gameObject.IsActive();
}

void Append(ComponentList& list, Tamso::Component* component)
{
    if (list.capacity() == 0)
        list.reserve(kFirstReserve);
    list.push_back(component);
}

// The game object, then each child's game object depth first, in child order.
template<class Visit>
void VisitHierarchy(Tamso::GameObject& gameObject, const Visit& visit)
{
    // For a root A with children B and D, where B has a child C, the order is A, B, C, D. Activity
    // is not looked at here, so an inactive object's children are still visited and the visitor
    // decides for each one.
    visit(gameObject);
    const Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (const Transform* child = transform->GetChild(i))
            if (Tamso::GameObject* childObject = child->GetGameObject())
                VisitHierarchy(*childObject, visit);
}

// Gives -1 for a class that has no engine class ID, which sends the callers to the script-class
// search.
int ClassifyScriptingClass(ScriptingClassPtr klass)
{
    return GetScriptingManager().GetClassIDForScriptingClass(klass);
}
}

// Returns true at the first match in component order. On false the output is left as it was, so
// callers set it beforehand if they read it either way.
bool FindFirstComponentOfClassID(Tamso::GameObject& gameObject, bool includeInactive, int classID,
                                 Tamso::Component*& component)
{
    if (!IsSearched(gameObject, includeInactive))
        return false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (MatchesClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
        {
            component = gameObject.GetComponentPtrAtIndex(i);
            return true;
        }
    }
    return false;
}

// Same contract as FindFirstComponentOfClassID, with the match made on the script's managed class.
bool FindFirstScriptComponentOfClass(Tamso::GameObject& gameObject, bool includeInactive, ScriptingClassPtr klass,
                                     Tamso::Component*& component)
{
    if (!IsSearched(gameObject, includeInactive))
        return false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (MatchesScriptClass(gameObject, i, klass))
        {
            component = gameObject.GetComponentPtrAtIndex(i);
            return true;
        }
    }
    return false;
}

// Appends without clearing, which lets the recursive form gather many game objects into one list.
void CollectComponentsOfClassID(Tamso::GameObject& gameObject, bool includeInactive, int classID, ComponentList& list)
{
    if (!IsSearched(gameObject, includeInactive))
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (MatchesClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
            Append(list, gameObject.GetComponentPtrAtIndex(i));
}

void CollectScriptComponentsOfClass(Tamso::GameObject& gameObject, bool includeInactive, ScriptingClassPtr klass,
                                    ComponentList& list)
{
    if (!IsSearched(gameObject, includeInactive))
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (MatchesScriptClass(gameObject, i, klass))
            Append(list, gameObject.GetComponentPtrAtIndex(i));
}

void CollectComponentsOfClassIDInChildren(Tamso::GameObject& gameObject, bool includeInactive, int classID,
                                          ComponentList& list)
{
    // The activity test runs inside the collect function for each visited object, so an inactive
    // parent is skipped while its active children are still collected.
    VisitHierarchy(gameObject, [&](Tamso::GameObject& each) { CollectComponentsOfClassID(each, includeInactive, classID, list); });
}

void CollectScriptComponentsOfClassInChildren(Tamso::GameObject& gameObject, bool includeInactive,
                                              ScriptingClassPtr klass, ComponentList& list)
{
    VisitHierarchy(gameObject, [&](Tamso::GameObject& each) { CollectScriptComponentsOfClass(each, includeInactive, klass, list); });
}

bool FindComponentByScriptingClass(Tamso::GameObject& gameObject, ScriptingClassPtr klass, Tamso::Component*& component)
{
    const int classID = ClassifyScriptingClass(klass);
    // An engine class never falls through to the script search, even when nothing matches by ID.
    if (classID != -1)
        return FindFirstComponentOfClassID(gameObject, true, classID, component);
    return FindFirstScriptComponentOfClass(gameObject, true, klass, component);
}

ScriptingObjectPtr GetComponentByScriptingClass(Tamso::GameObject& gameObject, ScriptingClassPtr klass)
{
    Tamso::Component* component = nullptr;
    if (klass == nullptr || !FindComponentByScriptingClass(gameObject, klass, component))
        return nullptr;
    // May still be null after a match: a script component found by its class ID has no wrapper
    // when it has no script instance.
    return GetOrCreateScriptingWrapper(component);
}

ScriptingObjectPtr GetComponentByScriptingType(Tamso::GameObject& gameObject, ScriptingObjectPtr systemType)
{
    if (systemType == nullptr)
        RaiseArgumentException("Type can not be null.");
    return GetComponentByScriptingClass(
        gameObject, GetClassFromSystemType(GetScriptingManager().GetScriptingTypeRegistry(), systemType));
}

ScriptingArrayPtr GetComponentsByScriptingType(Tamso::GameObject& gameObject, ScriptingObjectPtr systemType,
                                               bool useTypeAsElementClass, bool recursive, bool includeInactive)
{
    // The array of the type's own class needs a class: the form for every type gives an empty
    // array of Component instead.
    if (useTypeAsElementClass && systemType == nullptr)
        RaiseArgumentException("Type can not be null.");
    // The matches are kept in a native list first because the managed array needs its length when
    // it is created.
    ComponentList found(kMemTempAlloc);
    const ScriptingClassPtr klass =
        systemType != nullptr ? GetClassFromSystemType(GetScriptingManager().GetScriptingTypeRegistry(), systemType) : nullptr;
    // No class, from a null type or a type that yields none, skips the search and ends in an array
    // of length 0.
    if (klass != nullptr)
    {
        const int classID = ClassifyScriptingClass(klass);
        if (classID != -1 && recursive)
            CollectComponentsOfClassIDInChildren(gameObject, includeInactive, classID, found);
        else if (classID != -1)
            CollectComponentsOfClassID(gameObject, includeInactive, classID, found);
        else if (recursive)
            CollectScriptComponentsOfClassInChildren(gameObject, includeInactive, klass, found);
        else
            CollectScriptComponentsOfClass(gameObject, includeInactive, klass, found);
    }
    // A value type holds no component: its array would not be the Component array managed code
    // takes it for.
    const ScriptingClassPtr elementClass = useTypeAsElementClass && klass != nullptr && !ScriptingClassIsValueType(klass)
                                               ? klass
                                               : GetScriptingManager().GetScriptingClassForClassID(ClassID(Component));
    const ScriptingArrayPtr array = CreateScriptingArray(elementClass, static_cast<int>(found.size()));
    // Index i of the array belongs to match i. A component without a wrapper passes null for its
    // slot, so the length always equals the number of matches.
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), GetOrCreateScriptingWrapper(found[i]));
    return array;
}
