/*
 * Destroys components, game object hierarchies and other objects, at once or when the outermost
 * deferral ends. DestroyObjectWithChecks picks the path by class and refuses requests that come at
 * a bad moment. A hierarchy is deactivated, marked, collected into a list and then freed in one
 * batch, so script handlers have run before the first object is freed. While a deferral is open,
 * requests wait in shared queues that hold instance IDs, and RunDeferredDestructions looks the
 * objects up again when it replays them.
 */
#include "Runtime/Scene/ObjectDestruction.h"

#include <algorithm>

#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
constexpr int kDelayedDestroyMode = kDelayedCallFixedStep | kDelayedCallAfterUpdate;

const char kDestroyedTwice[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

GameObject* GameObjectOf(Transform* transform)
{
    return transform != nullptr ? transform->GetGameObject() : nullptr;
}

// The tests run before anything is changed, so a refused component stays as it was. With force
// only the CanRemoveComponent test is skipped; a blocked moment, or a game object being destroyed
// or activated, still refuses.
void DestroyComponentWithChecks(Component& component, bool force)
{
    IScriptingHost* const host = Seams::Get<IScriptingHost>();
    if (Object::IsDerivedFromClassID(component.GetClassID(), ClassID(MonoBehaviour)) && host != nullptr &&
        host->IsScriptComponentBeingDestroyed(component))
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    GameObject* gameObject = component.GetGameObject();
    // Without a game object there is no component list to leave and no activation state to
    // respect, so the remaining tests do not apply.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        DestroyAndDeleteObject(&component);
        return;
    }
    if (IsImmediateDestroyBlocked())
    {
        ErrorStringWithID("Destroying components immediately is not permitted during physics trigger/contact, animation "
                          "event callbacks or OnValidate. You must use Destroy instead.", component.GetInstanceID());
        return;
    }
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringWithID("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return;
    }
    EngineString error;
    // A refusal that gives no text is silent: the component stays and nothing is logged.
    if (!force && !CanRemoveComponent(component, &error))
    {
        if (!error.empty())
            ErrorStringWithID(error.c_str(), component.GetInstanceID());
        return;
    }

    // Scripts run below and may destroy the component themselves.
    const int instanceID = component.GetInstanceID();
    if (gameObject->IsActive())
    {
        component.Deactivate(kDeactivateForDestroyComponent);
        // The reference may dangle by now, so the ID copied beforehand is looked up instead of
        // asking the component. A null result means that the scripts have already finished the
        // job.
        if (Object::IDToPointer(instanceID) == nullptr)
            return;
    }
    component.WillDestroyComponent();
    if (Object::IDToPointer(instanceID) == nullptr)
        return;
    // Owner and index are read only now, because the handlers above may have added or removed
    // components; an index taken earlier could name a different one.
    gameObject = component.GetGameObject();
    const int index = gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
    // With no owner or no entry left there is nothing to remove, and the component is still
    // deleted below.
    if (index == -1)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(index);
    DestroyAndDeleteObject(&component);
}

void DestroyGameObjectWithChecks(GameObject& gameObject)
{
    if (IsImmediateDestroyBlocked())
    {
        ErrorStringWithID("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                          "event callbacks or OnValidate. You must use Destroy instead.", gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    const Transform* const transform = gameObject.GetTransform();
    const GameObject* const parent = transform != nullptr ? GameObjectOf(transform->GetParent()) : nullptr;
    // The parent counts too, because destroying the child takes it out of the parent's child list.
    if (gameObject.IsActivating() || (parent != nullptr && parent->IsActivating()))
    {
        ErrorStringWithID(kGameObjectActivating, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

// Depth first: warns each game object and its components (scripts run their destroy handlers
// here) and counts what the collection will find. A subtree being activated is left out.
void MarkForDestruction(GameObject& gameObject, size_t& count)
{
    // Returning before the mark is what makes CollectForDeletion keep this subtree alive; its
    // objects are not counted either.
    if (gameObject.IsActivating())
    {
        ErrorStringWithID(kGameObjectActivating, gameObject.GetInstanceID());
        return;
    }
    gameObject.WillDestroyGameObject();
    // The extra 1 is the game object itself: a root with 3 components and two children with 1
    // component each gives 4 + 2 + 2 = 8.
    count += static_cast<size_t>(gameObject.GetComponentCount()) + 1;
    // Destroy handlers may change the child list, so it is read afresh at every step.
    Transform* const transform = gameObject.GetTransform();
    for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* const child = GameObjectOf(transform->GetChild(i)))
            MarkForDestruction(*child, count);
    }
}

// A persistent object is first released from the store, while its instance ID can still be read.
// Nothing is freed here; the list is only a plan for DeleteObjectList.
void AppendForDeletion(Object& object, DeletionList& list)
{
    if (object.IsPersistent())
    {
        if (IPersistentObjectStore* const store = Seams::Get<IPersistentObjectStore>())
            store->MakeObjectUnpersistent(object.GetInstanceID(), 1);
    }
    list.push_back(&object);
}

// Post-order: children, then the components, then the game object. A game object that is not
// marked or is being activated stays alive with its whole subtree, as a root: nothing it keeps
// may point into what is deleted.
void CollectForDeletion(GameObject& gameObject, DeletionList& list)
{
    Transform* const transform = gameObject.GetTransform();
    if (!gameObject.IsDestroying() || gameObject.IsActivating())
    {
        if (gameObject.IsActivating())
            ErrorStringWithID(kGameObjectActivating, gameObject.GetInstanceID());
        if (transform != nullptr)
        {
            // Both directions of the link are cut: the parent's list no longer names this
            // transform, and the transform no longer points to a parent about to be freed.
            transform->RemoveFromParentList();
            transform->SetParentInternal(nullptr);
        }
        return;
    }
    // A child left alive leaves the list, and the next one takes its index.
    for (int i = 0; transform != nullptr && i < transform->GetChildrenCount();)
    {
        // Comparing the counts shows whether the child left. With children A, B and C where B is
        // kept, the count drops from 3 to 2 at i = 1, so i stays 1 and now names C.
        const int before = transform->GetChildrenCount();
        if (GameObject* const child = GameObjectOf(transform->GetChild(i)))
            CollectForDeletion(*child, list);
        if (transform->GetChildrenCount() == before)
            ++i;
    }
    // Only components this game object owns go with it: one it lists but another owns (damaged
    // data) would be freed while its owner still lists it.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* const component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && component->GetGameObject() == &gameObject)
            AppendForDeletion(*component, list);
    }
    AppendForDeletion(gameObject, list);
}

// The form ScheduleDelayedCall expects; the second argument is not used. The usual checks apply at
// the due time, not when the call was scheduled.
void DestroyWhenDue(Object* object, void*)
{
    DestroyObjectWithChecks(object, false);
}

// Records which request was made, so that the replay takes the same path as an immediate call
// would have.
enum class DeferredKind
{
    kDestroy,
    kDestroyForced,
    kUnload,
    // Deleted with the neighbouring entries of this kind, in one list.
    kDeleteTogether,
    // DestroyAndDeleteObject, for an object made from code.
    kDestroyAndDelete
};

// Holds an ID and no pointer, since the object may be gone before the deferral ends.
struct DeferredDestruction
{
    int instanceID;
    DeferredKind kind;
};

// The number of DestructionDeferral objects alive; they may nest, and only the last to end runs
// the queues.
int s_DeferralDepth = 0;

dynamic_array<DeferredDestruction>& DeferredDestructions()
{
    static dynamic_array<DeferredDestruction> s_Deferred(kMemGarbageCollector);
    return s_Deferred;
}

// Two calls are equal when both function and key match, which is how CallWhenDestructionAllowed
// drops repeats.
struct DeferredCall
{
    void (*action)(int key);
    int key;

    bool operator==(const DeferredCall& other) const { return action == other.action && key == other.key; }
};

dynamic_array<DeferredCall>& DeferredCalls()
{
    static dynamic_array<DeferredCall> s_Calls(kMemGarbageCollector);
    return s_Calls;
}

// The calls, then what was put off, oldest first; a destruction run here may open a deferral of
// its own (its scripts render a camera), which then runs what it put off when it ends.
void RunDeferredDestructions()
{
    while (!DeferredCalls().empty() || !DeferredDestructions().empty())
    {
        dynamic_array<DeferredCall> calls(kMemGarbageCollector);
        // The shared queue is emptied into a local array before anything runs. A call may open and
        // end a deferral, which enters this function again: it must neither find the same calls
        // nor grow the array being walked. The destructions below are taken the same way.
        calls.swap(DeferredCalls());
        for (const DeferredCall& call : calls)
            call.action(call.key);
        dynamic_array<DeferredDestruction> due(kMemGarbageCollector);
        due.swap(DeferredDestructions());
        DeletionList together(kMemGarbageCollector);
        for (size_t i = 0; i < due.size(); ++i)
        {
            const DeferredDestruction& entry = due[i];
            if (entry.kind == DeferredKind::kDeleteTogether)
            {
                together.push_back(Object::IDToPointer(entry.instanceID));
                // A run ends at the last entry or before one of another kind. For destroy,
                // together, together, unload, the entries at 1 and 2 are gathered and deleted at i
                // = 2. DeleteObjectList empties the list, so the next run can use it again, and it
                // skips the nulls of objects already gone.
                if (i + 1 == due.size() || due[i + 1].kind != DeferredKind::kDeleteTogether)
                    DeleteObjectList(together);
            }
            else if (entry.kind == DeferredKind::kUnload)
                UnloadObject(entry.instanceID);
            else if (entry.kind == DeferredKind::kDestroyAndDelete)
                DestroyAndDeleteObject(Object::IDToPointer(entry.instanceID));
            else if (Object* const object = Object::IDToPointer(entry.instanceID))
                DestroyObjectWithChecks(object, entry.kind == DeferredKind::kDestroyForced);
        }
    }
}
}

DestructionDeferral::DestructionDeferral()
{
    ++s_DeferralDepth;
}

DestructionDeferral::~DestructionDeferral()
{
    // The depth is back at 0 before the queues run; otherwise DestroyObjectWithChecks would queue
    // each replayed request again.
    if (--s_DeferralDepth == 0)
        RunDeferredDestructions();
}

bool IsDestructionDeferred()
{
    return s_DeferralDepth > 0;
}

void UnloadObjectWhenAllowed(int instanceID)
{
    if (IsDestructionDeferred())
        DeferredDestructions().push_back({instanceID, DeferredKind::kUnload});
    else
        UnloadObject(instanceID);
}

// While deferred, the same action and key are kept once, at their first position: keys 3, 5, 3 run
// as 3, 5. Outside a deferral each call runs at once, repeats included.
void CallWhenDestructionAllowed(void (*action)(int key), int key)
{
    if (!IsDestructionDeferred())
    {
        action(key);
        return;
    }
    dynamic_array<DeferredCall>& calls = DeferredCalls();
    const DeferredCall call{action, key};
    if (std::find(calls.begin(), calls.end(), call) == calls.end())
        calls.push_back(call);
}

// A null object is ignored. The force flag matters only for components; game objects and other
// classes take the same path with or without it.
void DestroyObjectWithChecks(Object* object, bool force)
{
    if (object == nullptr)
        return;
    if (IsDestructionDeferred())
    {
        // Queued before any class test, so a refusal is reported when the deferral ends, judged by
        // the object's state at that time.
        DeferredDestructions().push_back(
            {object->GetInstanceID(), force ? DeferredKind::kDestroyForced : DeferredKind::kDestroy});
        return;
    }
    const int classID = object->GetClassID();
    if (Object::IsDerivedFromClassID(classID, ClassID(Component)))
    {
        DestroyComponentWithChecks(*static_cast<Component*>(object), force);
        return;
    }
    if (Object::IsDerivedFromClassID(classID, ClassID(GameObject)))
    {
        DestroyGameObjectWithChecks(*static_cast<GameObject*>(object));
        return;
    }
    if (Object::IsDerivedFromClassID(classID, ClassID(AssetBundle)))
    {
        ErrorStringWithID("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy "
                          "an asset bundle.",
                          object->GetInstanceID());
        return;
    }
    // Objects of the remaining classes have no owner list or activation to respect here, so they
    // go without further tests.
    DestroyAndDeleteObject(object);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    // The target is passed by instance ID, so the object may go before the delay is over. A null
    // object is scheduled with ID 0.
    ScheduleDelayedCall(&DestroyWhenDue, PPtr<Object>(object != nullptr ? object->GetInstanceID() : 0), delay, nullptr,
                        0.0F, nullptr, kDelayedDestroyMode);
}

// Makes no checks of its own and ignores deferrals; DestroyGameObjectWithChecks does both kinds of
// test for its callers beforehand.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kDeactivateForDestroyGameObject);
    size_t count = 0;
    MarkForDestruction(gameObject, count);
    // The parent outlives this hierarchy, so its child list must drop the root before the root is
    // freed.
    if (Transform* const transform = gameObject.GetTransform())
        transform->RemoveFromParentList();

    DeletionList list(kMemGarbageCollector);
    // Only a capacity: CollectForDeletion decides again what goes in, and the list may end up
    // shorter or longer than the count.
    list.reserve(count);
    CollectForDeletion(gameObject, list);
    DeleteObjectList(list);
}

// Frees the objects in list order under one lifetime lock and leaves the list empty. No destroy
// handlers are called from here, so callers that need them must have run them already.
void DeleteObjectList(DeletionList& list)
{
    {
        ObjectLifetimeLock lock;
        for (Object* const object : list)
        {
            if (object == nullptr)
                continue;
            // Comes before the free, so that the instance ID never leads to freed memory.
            Object::UnregisterObject(object);
            Object::DestructAndFree(object);
        }
    }
    list.clear_dealloc();
}

void DestroyAndDeleteObjectWhenAllowed(Object* object)
{
    // One without instance ID is no longer registered, so nothing could find it later.
    if (object == nullptr || !IsDestructionDeferred() || object->GetInstanceID() == 0)
    {
        DestroyAndDeleteObject(object);
        return;
    }
    // Replayed through DestroyAndDeleteObject, so the tests of DestroyObjectWithChecks are left
    // out just as in the immediate case.
    DeferredDestructions().push_back({object->GetInstanceID(), DeferredKind::kDestroyAndDelete});
}

// Deletes the named objects as one batch, without the checks, deactivation or marking of the other
// paths. IDs with no object are skipped in DeleteObjectList.
void DestroyObjectsByInstanceIDs(const int* instanceIDs, int count)
{
    if (IsDestructionDeferred())
    {
        // Pushed side by side so that the replay puts them in one list; a second call with nothing
        // queued in between joins the same batch.
        for (int i = 0; i < count; ++i)
            DeferredDestructions().push_back({instanceIDs[i], DeferredKind::kDeleteTogether});
        return;
    }
    DeletionList list(kMemGarbageCollector);
    list.reserve(static_cast<size_t>(count));
    // Every ID is looked up before the first object is freed.
    for (int i = 0; i < count; ++i)
        list.push_back(Object::IDToPointer(instanceIDs[i]));
    DeleteObjectList(list);
}
