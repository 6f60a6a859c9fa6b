/*
 * Brings the legacy animation classes into the engine in stages. InstallLegacyAnimationModule only
 * stores a function pointer with the core; through it the core reaches
 * RegisterLegacyAnimationModule, which hands the class registration to the module registry. When
 * that callback runs, it supplies the implementations and then records the class list.
 */
#include "Runtime/Animation/LegacyAnimationModule.h"

#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Controllers/AnimatorOverrideController.h"
#include "Runtime/Animation/Clips/Motion.h"
#include "Runtime/Animation/Controllers/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"

void SupplyLegacyAnimationClassImplementations()
{
    // The null argument keeps the cleanup function in its own place, the third, for a class that
    // passes no second function.
    RegisterClassImplementation<Animation>(&Animation::InitializeClass, nullptr, &Animation::CleanupClass);
    RegisterClassImplementation<Motion>();
    RegisterClassImplementation<AnimationClip>(&AnimationClip::InitializeClass);
    RegisterClassImplementation<RuntimeAnimatorController>();
    RegisterClassImplementation<AnimatorController>(&AnimatorController::InitializeClass);
    RegisterClassImplementation<AnimatorOverrideController>(&AnimatorOverrideController::InitializeClass);
    RegisterClassImplementation<Avatar>();
    RegisterClassImplementation<Animator>(&Animator::InitializeClass, nullptr, &Animator::CleanupClass);
}

void RegisterLegacyAnimationClasses(void*)
{
    // The implementations go first, so they are known when the list is recorded.
    SupplyLegacyAnimationClassImplementations();
    RecordEngineClassList(kLegacyAnimationClassList);
}

void RegisterLegacyAnimationModule(ModuleRegistry& registry)
{
    // The second callback is deliberately empty.
    registry.RegisterModule({&RegisterLegacyAnimationClasses, [] {}});
}

void InstallLegacyAnimationModule()
{
    SetBuiltinModuleRegistration(kLegacyAnimationModule, &RegisterLegacyAnimationModule);
}
