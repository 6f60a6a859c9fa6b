#include "Runtime/Misc/PlayerSubsystems.h"

#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/LevelState.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/PrimitiveObjects.h"

namespace
{
// Fills the built-in resource table and lets primitive creation find its meshes in it.
void InitializeBuiltinResourcesAndLookups()
{
    InitializeBuiltinResources();
    GetPrimitiveObjectServices().getBuiltinResource = &FindBuiltinResource;
}

void UpdateDelayedCalls(int mask)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Update(mask);
}

void DestroyWithChecks(Object* object)
{
    DestroyObjectWithChecks(object, false);
}

void SendMouseEvents(bool mouseUsed)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().doSendMouseEvents == nullptr)
        return;
    ScriptingInvocation invocation(manager->GetCommonClasses().doSendMouseEvents);
    invocation.arguments.AddInt(mouseUsed ? 1 : 0);
    invocation.arguments.AddInt(1);
    invocation.InvokeDefault();
}

constexpr PlayerSubsystems kBuiltinSubsystems = {
    .loading = {.initializeBuiltinResources = &InitializeBuiltinResourcesAndLookups,
                .updatePreloading = &UpdatePreloadingStep, .stopPreloading = &StopPreloading,
                .destroyPreloadManager = &DestroyPreloadManager, .resetLevelState = &ResetLevelState,
                .loadLevelAndWait = &LoadLevelAndWait},
    .scene = {.updateDelayedCalls = &UpdateDelayedCalls,
              .sendMessageToAllActiveGameObjects = &SendMessageToAllActiveGameObjects,
              .destroyObjectWithChecks = &DestroyWithChecks},
    .behaviours = {.fixedUpdate = [] { GetFixedBehaviourManager().Update(); },
                   .update = [] { GetBehaviourManager().Update(); },
                   .lateUpdate = [] { GetLateBehaviourManager().Update(); },
                   .updateManagerUpdate = [] { GetUpdateManager().Update(); },
                   .sendMouseEvents = &SendMouseEvents},
};

constinit PlayerSubsystems s_Subsystems = kBuiltinSubsystems;
}

PlayerSubsystems& GetPlayerSubsystems()
{
    return s_Subsystems;
}

void ResetPlayerSubsystems()
{
    s_Subsystems = kBuiltinSubsystems;
}
