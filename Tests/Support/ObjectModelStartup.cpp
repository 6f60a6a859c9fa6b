#include "Support/ObjectModelStartup.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
void BuildClassRegistry(std::initializer_list<TestSupport::ClassSupply> supplies)
{
    RunInitializeCallbacks();
    for (const TestSupport::ClassSupply supply : supplies)
    {
        if (supply != nullptr)
            supply();
    }
    RegisterAllClasses();
    for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList, kTerrainClassList,
                                 kPhysics2DClassList, kAudioClassList})
        RecordEngineClassList(list);
    Object::InitializeClassRegistry();
}

void RunClassCallbacks()
{
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
}
}

namespace TestSupport
{
void StartObjectModel(std::initializer_list<ClassSupply> supplies)
{
    BuildClassRegistry(supplies);
    RunClassCallbacks();
}

void StartObjectModelWithMessages(std::initializer_list<ClassSupply> supplies)
{
    BuildClassRegistry(supplies);
    CreateMessageHandler();
    RunClassCallbacks();
    FinishMessageRegistration();
}

void StopObjectModel()
{
    Object::CallCleanupClassCallbacks();
    RunCleanupCallbacks();
}
}
