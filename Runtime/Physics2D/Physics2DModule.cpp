/*
 * Binds the 2D physics classes to the engine in two separate steps. Installing the module hands
 * the core a registration function; when that function runs it adds a class callback to the
 * registry, and that callback records the 2D physics class list. Supplying the implementations is
 * a call of its own, which ties each C++ type to its set-up and clean-up functions where it has
 * them.
 */
#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
void InitializePhysics2DClass()
{
    InitializePhysics2D();
}

void CleanupPhysics2DClass()
{
    CleanupPhysics2D();
}
}

void SupplyPhysics2DClassImplementations()
{
    // The settings class carries the set-up and clean-up of 2D physics as a whole, through the two
    // wrappers above; Rigidbody2D and Collider2D bring only an initializer, and the classes after
    // them pass no hook.
    RegisterClassImplementation<Physics2DSettings>(&InitializePhysics2DClass, nullptr, &CleanupPhysics2DClass);
    RegisterClassImplementation<Rigidbody2D>(&Rigidbody2D::InitializeClass);
    RegisterClassImplementation<Collider2D>(&Collider2D::InitializeClass);
    RegisterClassImplementation<CircleCollider2D>();
    RegisterClassImplementation<PolygonCollider2D>();
    RegisterClassImplementation<PolygonColliderBase2D>();
    RegisterClassImplementation<BoxCollider2D>();
    RegisterClassImplementation<EdgeCollider2D>();
    RegisterClassImplementation<Joint2D>();
    RegisterClassImplementation<SpringJoint2D>();
    RegisterClassImplementation<DistanceJoint2D>();
    RegisterClassImplementation<HingeJoint2D>();
    RegisterClassImplementation<SliderJoint2D>();
    RegisterClassImplementation<PhysicsMaterial2D>();
}

void RegisterPhysics2DClasses(void*)
{
    RecordEngineClassList(kPhysics2DClassList);
}

void RegisterPhysics2DModule(ModuleRegistry& registry)
{
    registry.RegisterModule({&RegisterPhysics2DClasses, nullptr});
}

void InstallPhysics2DModule()
{
    SetBuiltinModuleRegistration(kPhysics2DModule, &RegisterPhysics2DModule);
}
