#include "Runtime/Animation/LegacyAnimationModule.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"

void SupplyLegacyAnimationClassImplementations()
{
    RegisterClassImplementation<Motion>();
    RegisterClassImplementation<AnimationClip>(&AnimationClip::InitializeClass);
}

void RegisterLegacyAnimationClasses(void*)
{
    SupplyLegacyAnimationClassImplementations();
    RecordEngineClassList(kLegacyAnimationClassList);
}

void RegisterLegacyAnimationModule(ModuleRegistry& registry)
{
    registry.RegisterModule({&RegisterLegacyAnimationClasses, [] {}});
}

void InstallLegacyAnimationModule()
{
    SetBuiltinModuleRegistration(kLegacyAnimationModule, &RegisterLegacyAnimationModule);
}
