#pragma once

class ModuleRegistry;

// The 3D physics module: its classes' implementations and their registration.

// Supplies the implementations of the physics classes built so far to the engine class list.
void SupplyPhysicsClassImplementations();
// The module's class registration: records the physics class list.
void RegisterPhysicsClasses(void* context);
// The built-in module's registration function.
void RegisterPhysicsModule(ModuleRegistry& registry);
// Gives the core RegisterPhysicsModule as its physics module's registration. The module table is
// filled at its first walk, which the scripting runtime's internal-call registration may make:
// install the module before the runtime starts.
void InstallPhysicsModule();
