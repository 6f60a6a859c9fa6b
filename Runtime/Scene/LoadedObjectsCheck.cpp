#include "Runtime/Scene/LoadedObjectsCheck.h"

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/AwakeAfterLoadQueue.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
// The queue's objects derived from the class, registered and alive.
template<class T>
dynamic_array<T*> CollectQueued(const AwakeAfterLoadQueue& queue)
{
    dynamic_array<T*> objects(kMemTempAlloc);
    for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
    {
        for (const AwakeAfterLoadQueue::Item& item : queue.GetItems(bucket))
        {
            if (Object::IsDerivedFromClassID(item.classID, T::kClassID) && Object::IDToPointer(item.instanceID) == item.object)
                objects.push_back(static_cast<T*>(item.object));
        }
    }
    return objects;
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
}

void CheckLoadedObjects(const AwakeAfterLoadQueue& queue, const char* pathName)
{
    // Level objects keep no tie to their file: the messages name it from here.
    const EngineString inFile = FormatString(" in '%s'", pathName);
    const dynamic_array<GameObject*> gameObjects = CollectQueued<GameObject>(queue);
    dynamic_array<GameObject*> withoutTransform(kMemTempAlloc);
    for (GameObject* const gameObject : gameObjects)
    {
        if (!gameObject->CheckLoadedComponents(inFile.c_str()))
            withoutTransform.push_back(gameObject);
    }
    for (Component* const component : CollectQueued<Component>(queue))
        component->DetachWhenUnlisted(inFile.c_str());
    // Transforms stay: a game object without one has none in its list.
    for (GameObject* const gameObject : withoutTransform)
        DestroyWithoutTransform(*gameObject, inFile.c_str());

    const dynamic_array<Transform*> transforms = CollectQueued<Transform>(queue);
    for (Transform* const transform : transforms)
        transform->CheckLoadedHierarchy(inFile.c_str());
    for (Transform* const transform : transforms)
        transform->BreakParentCycle(inFile.c_str());
}
