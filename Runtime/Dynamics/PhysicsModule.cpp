#include "Runtime/Dynamics/PhysicsModule.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"

void SupplyPhysicsClassImplementations()
{
    RegisterClassImplementation<Rigidbody>(&Rigidbody::InitializeClass);
    RegisterClassImplementation<PhysicsManager>(&PhysicsManager::InitializeClass, nullptr, &PhysicsManager::CleanupClass);
    RegisterClassImplementation<Collider>(&Collider::InitializeClass);
    RegisterClassImplementation<BoxCollider>();
    RegisterClassImplementation<PhysicMaterial>(&PhysicMaterial::InitializeClass);
    RegisterClassImplementation<SphereCollider>();
    RegisterClassImplementation<CapsuleCollider>();
}

void RegisterPhysicsClasses(void*)
{
    RecordEngineClassList(kPhysicsClassList);
}

void RegisterPhysicsModule(ModuleRegistry& registry)
{
    registry.RegisterModule({&RegisterPhysicsClasses, nullptr});
}

void InstallPhysicsModule()
{
    SetBuiltinModuleRegistration(kPhysicsModule, &RegisterPhysicsModule);
}
