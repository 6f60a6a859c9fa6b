/*
 * Ties the terrain classes to engine start-up: the installed registration function registers a
 * module whose first callback supplies TerrainData and Tree, then records the terrain class list.
 */
#include "Runtime/Terrain/TerrainModule.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"

void SupplyTerrainClassImplementations()
{
    RegisterTerrainDataClass();
    RegisterTreeClass();
}

void RegisterTerrainClasses(void*)
{
    SupplyTerrainClassImplementations();
    RecordEngineClassList(kTerrainClassList);
}

void RegisterTerrainModule(ModuleRegistry& registry)
{
    registry.RegisterModule({&RegisterTerrainClasses, [] {}});
}

void InstallTerrainModule()
{
    SetBuiltinModuleRegistration(kTerrainModule, &RegisterTerrainModule);
}
