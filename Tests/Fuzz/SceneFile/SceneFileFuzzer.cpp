// A level file from arbitrary bytes, read through the persistent manager with the engine's own
// classes, those of its built-in modules too (game objects, transforms, colliders, renderers,
// scripts, clips, fonts and the rest), as the player reads a level: every object is read, the
// loaded objects are checked and mended before they would be awoken, the assets are awoken, the
// hierarchy is walked as the engine walks it, and everything is destroyed. It must never crash,
// hang, read outside the bytes or allocate beyond what they hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Files/File.h"
#include "Runtime/Registration/EngineClassRegistration.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/LoadedObjectsCheck.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
std::string s_Path;

// What the engine asks of a loaded hierarchy: each game object's transform and components,
// each transform's world pose (which walks the parents) and its children.
void WalkLoadedObjects(const AwakeAfterLoadQueue& queue)
{
    for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
    {
        for (const AwakeAfterLoadQueue::Item& item : queue.GetItems(bucket))
        {
            Object* const object = Object::IDToPointer(item.instanceID);
            if (object == nullptr)
                continue;
            if (Tamso::GameObject* const gameObject = dynamic_cast<Tamso::GameObject*>(object))
            {
                for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                    gameObject->GetComponentPtrAtIndex(i);
                if (Transform* const transform = gameObject->GetTransform())
                    transform->GetRotation();
            }
            else if (Transform* const transform = dynamic_cast<Transform*>(object))
            {
                transform->GetPosition();
                transform->GetRoot();
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                    transform->GetChild(i);
            }
        }
    }
}

// The awake of the assets read, where each reads what it holds further: a clip its sound's
// header and samples, a font its face. Textures hand their pixels to the graphics device at their
// awake, which the fuzzer has not (the texture reader's target reads them); components join the
// scene's managers, which a file alone does not bring (the damaged-data suite plays those).
void AwakeLoadedAssets(const AwakeAfterLoadQueue& queue)
{
    for (const AwakeAfterLoadQueue::Item& item : queue.GetItems(AwakeAfterLoadQueue::kAssetsQueue))
    {
        Object* const object = Object::IDToPointer(item.instanceID);
        if (object != nullptr && !Object::IsDerivedFromClassID(item.classID, ClassID(Texture)))
            AwakeAfterLoadQueue::InvokeAwake(*object, kDidLoadFromDisk | kDidLoadThreaded);
    }
}

void DestroyLoadedObjects(const AwakeAfterLoadQueue& queue)
{
    for (int bucket = AwakeAfterLoadQueue::kBucketCount - 1; bucket >= 0; --bucket)
    {
        for (const AwakeAfterLoadQueue::Item& item : queue.GetItems(bucket))
            DeleteObject(Object::IDToPointer(item.instanceID));
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    InstallAudioModule();
    RegisterTextureAndLightmapClasses();
    SupplyEngineClassImplementations();
    RegisterAllClasses();
    RegisterModuleClasses(nullptr);
    Object::InitializeClassRegistry();
    Object::CallInitializeClassCallbacks();
    CreatePathNamePersistentManager();
    s_Path = "/tmp/tamso-fuzz-level-" + std::to_string(getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteBytesToFile(data, size, s_Path))
        return 0;
    PersistentManager& manager = *GetPersistentManager();
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    manager.Lock();
    manager.LoadFileCompletelyThreaded(s_Path.c_str(), nullptr, nullptr, -1, kLoadLevelMode, nullptr);
    manager.ExtractAwakeAfterLoadQueue(queue);
    manager.Unlock();
    queue.RegisterObjectInstanceIDs();
    CheckLoadedObjects(queue, s_Path.c_str());
    AwakeLoadedAssets(queue);
    WalkLoadedObjects(queue);
    manager.UnloadStream(s_Path.c_str());
    DestroyLoadedObjects(queue);
    std::remove(s_Path.c_str());
    return 0;
}
