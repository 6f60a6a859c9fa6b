#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

#include "Runtime/Terrain/TerrainInstance.h"

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class MonoBehaviour;
class TerrainData;
class Texture2D;
namespace Tamso
{
class Material;
}
class Tree;
struct TreeInstance;

// Hand-written bodies of the internal calls of Bindings/Terrain/Terrain.bindings.

// Creates the asset, sizes its heightmap from resolution 0, binds the script object to it and
// wakes it as created from code.
void CreateTerrainDataForScript(const ScriptingObjectArg<TerrainData>& wrapper);

// A new float[height, width] of the rectangle's normalized heights; a rectangle leaving the grid
// raises "Trying to access out-of-bounds terrain height information.".
ScriptingArrayPtr GetTerrainHeights(TerrainData& self, int xBase, int yBase, int width, int height);
// The array must be a float[height, width] (null raises the null-reference exception, another
// shape an argument exception) and the rectangle lie in the grid (else the out-of-bounds
// exception); nothing is written otherwise. The immediate form then puts the trees on the ground.
void SetTerrainHeights(TerrainData& self, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights);
void SetTerrainHeightsDelayLOD(TerrainData& self, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights);

// A null array raises the null-reference exception and changes nothing.
void SetTerrainTreeInstances(TerrainData& self, const ScriptingArrayArg<TreeInstance>& instances);

// A new float[height, width, layers] of the block's weights.
ScriptingArrayPtr GetTerrainAlphamaps(TerrainData& self, int x, int y, int width, int height);
// The map must be a float[height, width, layers] (null raises the null-reference exception,
// another shape an argument exception); nothing is written otherwise.
void SetTerrainAlphamaps(TerrainData& self, int x, int y, int width, int height, ScriptingArrayPtr map);
Texture2D* GetTerrainAlphamapTexture(TerrainData& self, int index);
ScriptingArrayPtr GetTerrainSplatPrototypes(TerrainData& self);
void SetTerrainSplatPrototypes(TerrainData& self, ScriptingArrayPtr prototypes);
ScriptingArrayPtr GetTerrainTreePrototypes(TerrainData& self);
void SetTerrainTreePrototypes(TerrainData& self, ScriptingArrayPtr prototypes);

// The detail prototypes' meshes and atlas, then the trees' prototype records.
void RefreshTerrainPrototypes(TerrainData& self);
// New managed records of the detail prototypes.
ScriptingArrayPtr GetTerrainDetailPrototypes(TerrainData& self);
// Converts every record onto a default prototype (null array: none) and replaces the list; a null
// element raises the null-reference exception and changes nothing.
void SetTerrainDetailPrototypes(TerrainData& self, ScriptingArrayPtr prototypes);
dynamic_array<int> GetTerrainSupportedLayers(TerrainData& self, int xBase, int yBase, int width, int height);
ScriptingArrayPtr GetTerrainDetailLayer(TerrainData& self, int xBase, int yBase, int width, int height, int layer);
// The array must be an int[height, width] (null raises the null-reference exception, another
// shape an argument exception); nothing is written otherwise.
void SetTerrainDetailLayer(TerrainData& self, int xBase, int yBase, int width, int height, int layer,
                           ScriptingArrayPtr counts);

MonoBehaviour* GetTreeData(Tree& self);
void SetTreeData(Tree& self, const ScriptingObjectArg<MonoBehaviour>& data);

// The terrain state a script's handle names, or null for a null or stale handle.
TerrainInstance* TerrainOfScript(void* terrain);

// A setting of the state; the value type's zero for a stale handle.
template<class Field>
Field GetTerrainSetting(void* terrain, Field TerrainSettings::*field)
{
    const TerrainInstance* const instance = TerrainOfScript(terrain);
    return instance != nullptr ? instance->GetSettings().*field : Field();
}

// Changes one setting of the state through TerrainInstance::SetSettings; nothing for a stale
// handle.
template<class Field, class Value>
void SetTerrainSetting(void* terrain, Field TerrainSettings::*field, Value value)
{
    TerrainInstance* const instance = TerrainOfScript(terrain);
    if (instance == nullptr)
        return;
    TerrainSettings settings = instance->GetSettings();
    settings.*field = static_cast<Field>(value);
    instance->SetSettings(settings);
}

// An operation of the state; nothing for a stale handle.
template<class... Parameters, class... Values>
void RunOnTerrain(void* terrain, void (TerrainInstance::*operation)(Parameters...), Values... values)
{
    if (TerrainInstance* const instance = TerrainOfScript(terrain))
        (instance->*operation)(values...);
}

// A new state for the component's game object; the managed component owns it through the handle
// returned until Cleanup.
void* ConstructTerrainInstance(MonoBehaviour& self);
void DestroyTerrainInstance(void* terrain);
void EnableTerrainInstance(void* terrain);
void DisableTerrainInstance(void* terrain);
TerrainData* GetTerrainDataForScript(void* terrain);
void SetTerrainDataForScript(void* terrain, const ScriptingObjectArg<TerrainData>& terrainData);
Tamso::Material* GetTerrainMaterialTemplate(void* terrain);
void SetTerrainMaterialTemplate(void* terrain, const ScriptingObjectArg<Tamso::Material>& material);
float SampleTerrainHeight(void* terrain, const Vector3f& worldPosition);
void AddTerrainTreeInstance(void* terrain, const TreeInstance& instance);
void RemoveTerrainTrees(void* terrain, const Vector2f& position, float radius, int prototypeIndex);
void SetTerrainNeighbors(void* terrain, void* left, void* top, void* right, void* bottom);
Vector3f GetTerrainPosition(void* terrain);
MonoBehaviour* GetActiveTerrainComponent();
dynamic_array<MonoBehaviour*> GetActiveTerrainComponents();
