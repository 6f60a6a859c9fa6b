#include "Support/ObjectModelStartup.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace TestSupport
{
void StartObjectModel(std::initializer_list<ClassSupply> supplies, const ObjectModelSteps& steps)
{
    RunInitializeCallbacks();
    for (const ClassSupply supply : supplies)
    {
        if (supply != nullptr)
            supply();
    }
    RegisterAllClasses();
    for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList, kTerrainClassList,
                                 kPhysics2DClassList, kAudioClassList})
        RecordEngineClassList(list);
    Object::InitializeClassRegistry();
    if (steps.beforeClassCallbacks != nullptr)
        steps.beforeClassCallbacks();
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    if (steps.afterClassCallbacks != nullptr)
        steps.afterClassCallbacks();
}

void StopObjectModel()
{
    Object::CallCleanupClassCallbacks();
    RunCleanupCallbacks();
}
}
