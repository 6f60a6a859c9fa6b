#include "Runtime/NavMesh/NavigationModule.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"

void SupplyNavigationClassImplementations()
{
    RegisterClassImplementation<NavMeshLayers>();
    RegisterClassImplementation<NavMesh>();
    RegisterClassImplementation<NavMeshAgent>(&NavMeshAgent::InitializeClass);
    RegisterClassImplementation<NavMeshSettings>(&NavMeshSettings::InitializeClass, nullptr, &NavMeshSettings::CleanupClass);
    RegisterClassImplementation<OffMeshLink>();
    RegisterClassImplementation<NavMeshObstacle>(&NavMeshObstacle::InitializeClass);
}

void RegisterNavigationClasses(void*)
{
    RecordEngineClassList(kNavigationClassList);
}

void RegisterNavigationModule(ModuleRegistry& registry)
{
    registry.RegisterModule({&RegisterNavigationClasses, nullptr});
}

void InstallNavigationModule()
{
    SetBuiltinModuleRegistration(kNavigationModule, &RegisterNavigationModule);
}
