#pragma once

class ModuleRegistry;

// The 2D physics module: its classes' implementations and their registration.

// Supplies the implementations of the 2D physics classes to the engine class list.
void SupplyPhysics2DClassImplementations();
// The module's class registration: records the 2D physics class list.
void RegisterPhysics2DClasses(void* context);
void RegisterPhysics2DModule(ModuleRegistry& registry);
// Gives the core RegisterPhysics2DModule as the 2D physics module's registration; before the
// scripting runtime starts.
void InstallPhysics2DModule();
