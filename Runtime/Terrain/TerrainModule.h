#pragma once

class ModuleRegistry;

// The terrain module: the classes TerrainData and Tree and their registration.

// Gives the engine class list the implementations of TerrainData and Tree.
void SupplyTerrainClassImplementations();
// The module's class registration: supplies the implementations and records the module's class
// list.
void RegisterTerrainClasses(void* context);
// The built-in module's registration function; the terrain's internal calls are registered with
// the engine's binding groups, so its second callback does nothing.
void RegisterTerrainModule(ModuleRegistry& registry);
// Gives the core RegisterTerrainModule as its terrain module's registration; before engine
// start-up.
void InstallTerrainModule();
