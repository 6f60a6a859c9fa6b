// A level file from arbitrary bytes, read through the persistent manager with the engine's own
// classes, those of its built-in modules too (game objects, transforms, colliders, renderers,
// scripts, clips, fonts and the rest), as the player reads a level: every object is read, the
// level's managers take their slots (default ones where it has none), the loaded objects are
// checked and mended, and then every one is awoken beside the global managers the awakes ask for,
// made from code as the player makes those its data lacks; the hierarchy is walked as the engine
// walks it, and the level is destroyed as the next level load destroys it. It must never crash,
// hang, read outside the bytes or allocate beyond what they hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Files/File.h"
#include "Runtime/Loading/GlobalManagersLoading.h"
#include "Runtime/Loading/LevelSwitch.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Registration/EngineClassRegistration.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"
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

// What the level switch leaves: the assets of the file, which no game object owned.
void DestroyLeftObjects(const AwakeAfterLoadQueue& queue)
{
    for (int bucket = AwakeAfterLoadQueue::kBucketCount - 1; bucket >= 0; --bucket)
    {
        for (const AwakeAfterLoadQueue::Item& item : queue.GetItems(bucket))
            DestroyAndDeleteObject(Object::IDToPointer(item.instanceID));
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    // The scripting runtime the scripting manager's awake loads its assemblies into.
    if (!InitializeMonoRuntime({TAMSO_FUZZ_MANAGED_DIR}, TAMSO_FUZZ_MANAGED_DIR))
        std::abort();
    InstallAudioModule();
    RegisterTextureAndLightmapClasses();
    SupplyEngineClassImplementations();
    RegisterAllClasses();
    RegisterModuleClasses(nullptr);
    Object::InitializeClassRegistry();
    // As the engine's initialisation: the message handler, the manager slots, the render-texture pool.
    CreateMessageHandler();
    InitializeManagerContext();
    CreateTempBufferManager();
    Object::CallInitializeClassCallbacks();
    CreatePathNamePersistentManager();
    s_Path = "/tmp/tamso-fuzz-level-" + std::to_string(getpid());
    // No file holds them: every global manager is made from code.
    if (!PlayerLoadGlobalManagers((s_Path + "-managers").c_str()).empty())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteBytesToFile(data, size, s_Path))
        return 0;
    PersistentManager& manager = *GetPersistentManager();
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    manager.Lock();
    // Not the global managers a damaged file may hold, which stay the ones the engine made.
    dynamic_array<int> pathIDs(kMemTempAlloc);
    ChooseLevelObjects(manager, s_Path.c_str(), kLoadLevelReplacingScene, pathIDs);
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    instanceIDs.resize_initialized(pathIDs.size(), 0);
    if (!pathIDs.empty())
        manager.LoadFileCompletelyThreaded(s_Path.c_str(), pathIDs.data(), instanceIDs.data(),
                                           static_cast<int>(pathIDs.size()), kLoadLevelMode, nullptr);
    manager.ExtractAwakeAfterLoadQueue(queue);
    manager.Unlock();
    queue.RegisterObjectInstanceIDs();
    RebuildManagerContextAfterLevelLoad(queue);
    LoadLevelFile(s_Path.c_str(), queue);
    WalkLoadedObjects(queue);
    DestroyWorldObjects();
    DestroyLeftObjects(queue);
    // As a level switch: the text meshes' cached layouts go with the level.
    TextMeshGenerator::Flush();
    std::remove(s_Path.c_str());
    return 0;
}
