#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Filters/Renderers/MeshDrawingEnvironment.h"
#include "Runtime/Settings/TimeManager.h"

// The drawing suites' classes with the physics classes beside them.
namespace
{
void SupplyClothClasses()
{
    RegisterTimeManagerClass();
    SupplyPhysicsClassImplementations();
}

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshDrawingEnvironment(&SupplyClothClasses));
}
