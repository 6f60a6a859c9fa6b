/*
 * Registers placeholder classes for the game managers, so that the class registry finds an
 * implementation for each of the listed IDs. A static object hooks the registration into the
 * start-up callbacks; no test calls it directly.
 */
#include "ManagerStandIns.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/NavMesh/NavigationModule.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The start-up registry runs before the class registry is built, so the manager classes that
// have no implementation of their own yet get their stand-ins; the navigation managers are real.
void RegisterManagerStandIns()
{
    RegisterClassImplementation<StandInGlobalManager<ClassID(AudioManager)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(ScriptMapper)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(MonoManager)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(GraphicsSettings)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(TimeManager)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(DelayedCallManager)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(PhysicsManager)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(ResourceManager)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(NetworkManager)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(MasterServerInterface)>>();
    RegisterClassImplementation<StandInGlobalManager<ClassID(Physics2DSettings)>>();
    // These four derive from LevelGameManager instead of GlobalGameManager. LightmapSettings is
    // registered once more by RegisterLoadingTestClasses, which the test environment calls after
    // the start-up callbacks, so the engine's own class comes second.
    RegisterClassImplementation<StandInLevelManager<ClassID(SceneSettings)>>();
    RegisterClassImplementation<StandInLevelManager<ClassID(RenderSettings)>>();
    RegisterClassImplementation<StandInLevelManager<ClassID(HaloManager)>>();
    RegisterClassImplementation<StandInLevelManager<ClassID(LightmapSettings)>>();
    SupplyNavigationClassImplementations();
}

// Constructed during static initialization, before any callback runs. The null pointer means there
// is no cleanup step.
const RegisterInitCleanupCallbacks s_StandIns(&RegisterManagerStandIns, nullptr, 100);
}
