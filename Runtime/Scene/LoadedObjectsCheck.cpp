#include "Runtime/Scene/LoadedObjectsCheck.h"

#include <algorithm>
#include <iterator>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/LoadedObjectsCheckSeam.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
struct Queued
{
    Object* object;
    int instanceID;
    int32_t pathID;

    // False once a check before has destroyed the object.
    bool IsAlive() const { return Object::IDToPointer(instanceID) == object; }
};

// How far into each bucket of the queue a round of the check has looked.
struct QueueMarks
{
    size_t counts[AwakeAfterLoadQueue::kBucketCount] = {};

    static QueueMarks Of(const AwakeAfterLoadQueue& queue)
    {
        QueueMarks marks;
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
            marks.counts[bucket] = queue.GetItemCount(bucket);
        return marks;
    }
    bool operator==(const QueueMarks& other) const
    {
        return std::equal(std::begin(counts), std::end(counts), std::begin(other.counts));
    }
};

// The queue's objects derived from the class, registered and alive, from the marks on.
template<class T>
dynamic_array<Queued> CollectQueued(const AwakeAfterLoadQueue& queue, const QueueMarks& from = QueueMarks())
{
    dynamic_array<Queued> objects(kMemTempAlloc);
    for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
    {
        const dynamic_array<AwakeAfterLoadQueue::Item>& items = queue.GetItems(bucket);
        for (size_t i = from.counts[bucket]; i < items.size(); ++i)
        {
            const AwakeAfterLoadQueue::Item& item = items[i];
            if (Object::IsDerivedFromClassID(item.classID, T::kClassID) && Object::IDToPointer(item.instanceID) == item.object)
                objects.push_back({item.object, item.instanceID, item.pathID});
        }
    }
    return objects;
}

// " in 'file'": the object's own file, or the caller's for an object that keeps no tie to one.
class FileNames
{
public:
    explicit FileNames(const char* pathName)
        : m_InFile(pathName != nullptr ? FormatString(" in '%s'", pathName) : EngineString())
    {
    }

    EngineString InFile(const Object& object) const
    {
        EngineString own = InFileOfObject(object.GetInstanceID());
        return own.empty() ? m_InFile : own;
    }

private:
    EngineString m_InFile;
};

void ReportWithoutOwner(const Component& component, int32_t pathID, const char* inFile)
{
    const GameObject* const gameObject = component.GetGameObject();
    const EngineString problem =
        gameObject == nullptr ? EngineString("has no game object")
                              : FormatString("names the game object '%s' as its owner, which does not list it", gameObject->GetName());
    const EngineString where = pathID != 0 ? FormatString(" (path ID %d)", pathID) : EngineString();
    ErrorStringWithID(FormatString("The %s%s%s %s; it is destroyed before it is awoken.", component.GetClassName().c_str(),
                                   where.c_str(), inFile, problem.c_str())
                          .c_str(),
                      component.GetInstanceID());
}

// Nothing was awoken: no message is sent, the components are deleted as they were read. The
// transforms among them leave their hierarchies first (their parents and children may lie
// outside the load), and any other transform of the load that still lists one or names it as
// parent drops it, in one walk over the load for all of them, so that no later check reads one.
void DestroyWithoutOwner(const AwakeAfterLoadQueue& queue, const dynamic_array<Queued>& unowned)
{
    Transform::LoadedTransformsGone gone;
    for (const Queued& queued : unowned)
    {
        if (Transform* const transform = dynamic_cast<Transform*>(queued.object))
        {
            transform->LeaveLoadedHierarchy();
            gone.addresses.push_back(transform);
            gone.instanceIDs.push_back(queued.instanceID);
        }
    }
    if (!gone.addresses.empty())
    {
        std::sort(gone.addresses.begin(), gone.addresses.end());
        std::sort(gone.instanceIDs.begin(), gone.instanceIDs.end());
        for (const Queued& queued : CollectQueued<Transform>(queue))
        {
            if (!std::binary_search(gone.addresses.begin(), gone.addresses.end(), queued.object))
                static_cast<Transform*>(queued.object)->ForgetLoadedTransforms(gone);
        }
    }
    for (const Queued& queued : unowned)
    {
        if (queued.IsAlive())
            DestroyAndDeleteObject(queued.object);
    }
}

void DestroyWithoutTransform(GameObject& gameObject, const char* inFile)
{
    ErrorStringWithID(FormatString("The game object '%s'%s has no transform; it is destroyed with its components before "
                                   "they are awoken.",
                                   gameObject.GetName(), inFile)
                          .c_str(),
                      gameObject.GetInstanceID());
    // Nothing was awoken: no message is sent, the components go first and the game object last.
    dynamic_array<Component*> components(kMemTempAlloc);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        components.push_back(gameObject.GetComponentPtrAtIndex(i));
    for (Component* const component : components)
        DestroyAndDeleteObject(component);
    DestroyAndDeleteObject(&gameObject);
}

// A script behaviour that names no game object at all is a script asset: it lives on none.
bool IsScriptAsset(const Component& component)
{
    return component.GetGameObjectInstanceID() == 0 && Object::IsDerivedFromClassID(component.GetClassID(), ClassID(MonoBehaviour));
}

bool HasListingOwner(const Component& component)
{
    const GameObject* const gameObject = component.GetGameObject();
    return gameObject != nullptr && gameObject->ListsComponent(component.GetInstanceID());
}

// One round over the objects queued since the marks: the game objects' lists first, then every
// component's owner (a list just mended may have dropped a component checked before), then the
// transforms. The objects these read join the queue for the next round.
void CheckRound(const AwakeAfterLoadQueue& queue, const QueueMarks& from, const FileNames& files)
{
    dynamic_array<Queued> withoutTransform(kMemTempAlloc);
    for (const Queued& queued : CollectQueued<GameObject>(queue, from))
    {
        GameObject& gameObject = *static_cast<GameObject*>(queued.object);
        if (!gameObject.CheckLoadedComponents(files.InFile(gameObject).c_str()))
            withoutTransform.push_back(queued);
    }
    // The lists are mended: a component none of them holds is no game object's.
    dynamic_array<Queued> unowned(kMemTempAlloc);
    for (const Queued& queued : CollectQueued<Component>(queue))
    {
        const Component& component = *static_cast<Component*>(queued.object);
        if (queued.IsAlive() && !IsScriptAsset(component) && !HasListingOwner(component))
        {
            ReportWithoutOwner(component, queued.pathID, files.InFile(component).c_str());
            unowned.push_back(queued);
        }
    }
    DestroyWithoutOwner(queue, unowned);
    for (const Queued& queued : withoutTransform)
    {
        if (queued.IsAlive())
            DestroyWithoutTransform(*static_cast<GameObject*>(queued.object), files.InFile(*queued.object).c_str());
    }

    const dynamic_array<Queued> transforms = CollectQueued<Transform>(queue, from);
    for (const Queued& queued : transforms)
    {
        if (!queued.IsAlive())
            continue;
        Transform& transform = *static_cast<Transform*>(queued.object);
        const EngineString inFile = files.InFile(transform);
        transform.CheckLoadedValues(inFile.c_str());
        transform.CheckLoadedHierarchy(inFile.c_str());
    }
    for (const Queued& queued : transforms)
    {
        if (queued.IsAlive())
            static_cast<Transform*>(queued.object)->BreakParentCycle(files.InFile(*queued.object).c_str());
    }
}

class SceneLoadedObjectsCheck final : public ILoadedObjectsCheck
{
public:
    void CheckLoadedObjects(AwakeAfterLoadQueue& queue, const char* pathName) override { ::CheckLoadedObjects(queue, pathName); }
};

SceneLoadedObjectsCheck s_SceneCheck;
}

void CheckLoadedObjects(AwakeAfterLoadQueue& queue, const char* pathName)
{
    const FileNames files(pathName);
    QueueMarks checked;
    for (QueueMarks queued = QueueMarks::Of(queue); !(queued == checked); queued = QueueMarks::Of(queue))
    {
        CheckRound(queue, checked, files);
        checked = queued;
    }
}

void InstallLoadedObjectsCheck()
{
    Seams::Set<ILoadedObjectsCheck>(&s_SceneCheck);
}

void UninstallLoadedObjectsCheck()
{
    Seams::Set<ILoadedObjectsCheck>(nullptr);
}
