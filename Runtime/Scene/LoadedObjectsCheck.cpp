#include "Runtime/Scene/LoadedObjectsCheck.h"

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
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
    int32_t pathID;
};

// The queue's objects derived from the class, registered and alive.
template<class T>
dynamic_array<Queued> CollectQueued(const AwakeAfterLoadQueue& queue)
{
    dynamic_array<Queued> objects(kMemTempAlloc);
    for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
    {
        for (const AwakeAfterLoadQueue::Item& item : queue.GetItems(bucket))
        {
            if (Object::IsDerivedFromClassID(item.classID, T::kClassID) && Object::IDToPointer(item.instanceID) == item.object)
                objects.push_back({item.object, item.pathID});
        }
    }
    return objects;
}

// " in 'file'": the caller's file, or the object's own.
class FileNames
{
public:
    explicit FileNames(const char* pathName)
        : m_Named(pathName != nullptr), m_InFile(pathName != nullptr ? FormatString(" in '%s'", pathName) : EngineString())
    {
    }

    EngineString InFile(const Object& object) const { return m_Named ? m_InFile : InFileOfObject(object.GetInstanceID()); }

private:
    bool m_Named;
    EngineString m_InFile;
};

// Nothing was awoken: no message is sent, the component is deleted as it was read.
void DestroyWithoutOwner(Component& component, int32_t pathID, const char* inFile)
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
    DestroyAndDeleteObject(&component);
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

bool HasListingOwner(const Component& component)
{
    const GameObject* const gameObject = component.GetGameObject();
    return gameObject != nullptr && gameObject->ListsComponent(component.GetInstanceID());
}
}

void CheckLoadedObjects(const AwakeAfterLoadQueue& queue, const char* pathName)
{
    // Level objects keep no tie to their file: the messages name it from here.
    const FileNames files(pathName);
    dynamic_array<GameObject*> withoutTransform(kMemTempAlloc);
    for (const Queued& queued : CollectQueued<GameObject>(queue))
    {
        GameObject& gameObject = *static_cast<GameObject*>(queued.object);
        if (!gameObject.CheckLoadedComponents(files.InFile(gameObject).c_str()))
            withoutTransform.push_back(&gameObject);
    }
    // The lists are mended: a component none of them holds is no game object's.
    for (const Queued& queued : CollectQueued<Component>(queue))
    {
        Component& component = *static_cast<Component*>(queued.object);
        if (!HasListingOwner(component))
            DestroyWithoutOwner(component, queued.pathID, files.InFile(component).c_str());
    }
    for (GameObject* const gameObject : withoutTransform)
        DestroyWithoutTransform(*gameObject, files.InFile(*gameObject).c_str());

    const dynamic_array<Queued> transforms = CollectQueued<Transform>(queue);
    for (const Queued& queued : transforms)
    {
        Transform& transform = *static_cast<Transform*>(queued.object);
        const EngineString inFile = files.InFile(transform);
        transform.CheckLoadedValues(inFile.c_str());
        transform.CheckLoadedHierarchy(inFile.c_str());
    }
    for (const Queued& queued : transforms)
        static_cast<Transform*>(queued.object)->BreakParentCycle(files.InFile(*queued.object).c_str());
}
