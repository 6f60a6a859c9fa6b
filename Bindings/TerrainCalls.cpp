#include "Bindings/TerrainCalls.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/Tree.h"

namespace
{
const char* const kOutOfBounds = "Trying to access out-of-bounds terrain height information.";

// Raises unless the heights are a float[height, width] and the rectangle lies in the grid.
void CheckHeightsArgument(const Heightmap& heightmap, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights)
{
    if (heights == nullptr)
        RaiseNullException("(null)");
    if (GetScriptingArrayRank(heights) != 2 || !IsScriptingFloatArray(heights))
        RaiseArgumentException("The heights must be a two-dimensional float array.");
    const int rows = GetScriptingArrayDimensionLength(heights, 0);
    const int columns = GetScriptingArrayDimensionLength(heights, 1);
    if (rows != height || columns != width)
        RaiseArgumentException("The heights array is %d x %d, not %d x %d.", rows, columns, height, width);
    if (!heightmap.ContainsRectangle(xBase, yBase, width, height))
        RaiseTamsoExceptionMessage(kOutOfBounds);
}

void SetHeights(TerrainData& self, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights, bool deferred)
{
    Heightmap& heightmap = self.GetHeightmap();
    CheckHeightsArgument(heightmap, xBase, yBase, width, height, heights);
    // [j, i] lies at i + j * width: the heightmap's own order.
    const float* const values = static_cast<const float*>(GetScriptingArrayElementAddress(heights, 0, sizeof(float)));
    heightmap.SetHeights(xBase, yBase, width, height, values, deferred);
}
}

void CreateTerrainDataForScript(const ScriptingObjectArg<TerrainData>& wrapper)
{
    TerrainData& terrainData =
        *static_cast<TerrainData*>(Object::Produce(ClassID(TerrainData), 0, kMemBaseObject, kCreateObjectDefault));
    terrainData.Reset();
    terrainData.GetHeightmap().SetResolution(0);
    BindScriptingWrapper(wrapper.GetWrapper(), &terrainData);
    terrainData.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

ScriptingArrayPtr GetTerrainHeights(TerrainData& self, int xBase, int yBase, int width, int height)
{
    const Heightmap& heightmap = self.GetHeightmap();
    if (!heightmap.ContainsRectangle(xBase, yBase, width, height))
        RaiseTamsoExceptionMessage(kOutOfBounds);
    ScriptingArrayPtr heights = CreateScriptingArray2D(height, width, GetScriptingFloatClass());
    if (width != 0 && height != 0)
        heightmap.GetHeights(xBase, yBase, width, height,
                             static_cast<float*>(GetScriptingArrayElementAddress(heights, 0, sizeof(float))));
    return heights;
}

void SetTerrainHeights(TerrainData& self, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights)
{
    SetHeights(self, xBase, yBase, width, height, heights, false);
    self.GetTreeDatabase().RecalculateTreePositions();
}

void SetTerrainHeightsDelayLOD(TerrainData& self, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights)
{
    SetHeights(self, xBase, yBase, width, height, heights, true);
}

void SetTerrainTreeInstances(TerrainData& self, const ScriptingArrayArg<TreeInstance>& instances)
{
    if (instances.IsNull())
        RaiseNullException("(null)");
    TreeDatabase& trees = self.GetTreeDatabase();
    trees.GetInstances().assign(instances.begin(), instances.end());
    trees.UpdateTreeInstances();
}

MonoBehaviour* GetTreeData(Tree&)
{
    return nullptr;
}

void SetTreeData(Tree&, const ScriptingObjectArg<MonoBehaviour>& data)
{
    // Resolved, as every object argument is, and dropped: a tree stores no data.
    static_cast<void>(static_cast<MonoBehaviour*>(data));
}

namespace
{
// The game object's component of the managed terrain class (or one derived from it).
MonoBehaviour* FindTerrainComponent(const TerrainInstance& terrain)
{
    const Tamso::GameObject* const gameObject = terrain.GetGameObject();
    const ScriptingClassPtr terrainClass = GetScriptingManager().GetCommonClasses().terrain;
    if (gameObject == nullptr || terrainClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        MonoBehaviour* const behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentPtrAtIndex(i));
        const ScriptingClassPtr klass = behaviour != nullptr ? behaviour->GetClass() : nullptr;
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, terrainClass))
            return behaviour;
    }
    return nullptr;
}
}

TerrainInstance* TerrainOfScript(void* terrain)
{
    TerrainInstance* const instance = static_cast<TerrainInstance*>(terrain);
    return TerrainInstance::IsLive(instance) ? instance : nullptr;
}

void* ConstructTerrainInstance(MonoBehaviour& self)
{
    return TAMSO_NEW(TerrainInstance, kMemTerrain)(self.GetGameObject());
}

void DestroyTerrainInstance(void* terrain)
{
    TerrainInstance* instance = TerrainOfScript(terrain);
    TAMSO_DELETE(instance, kMemTerrain);
}

void EnableTerrainInstance(void* terrain)
{
    TerrainInstance* const instance = TerrainOfScript(terrain);
    if (instance == nullptr)
        return;
    instance->OnEnable();
    if (ITerrainManager* const manager = GetITerrainManager())
        manager->AddTerrainAndSetActive(*instance);
}

void DisableTerrainInstance(void* terrain)
{
    TerrainInstance* const instance = TerrainOfScript(terrain);
    if (instance == nullptr)
        return;
    if (ITerrainManager* const manager = GetITerrainManager())
        manager->RemoveTerrain(*instance);
    instance->OnDisable();
    instance->FlushRenderers();
}

void SetTerrainDataForScript(void* terrain, const ScriptingObjectArg<TerrainData>& terrainData)
{
    if (TerrainInstance* const instance = TerrainOfScript(terrain))
        instance->SetTerrainData(PPtr<TerrainData>(static_cast<TerrainData*>(terrainData)));
}

void IgnoreTerrainLightmapSize(void*, int)
{
}

Tamso::Material* GetTerrainMaterialTemplate(void* terrain)
{
    const TerrainInstance* const instance = TerrainOfScript(terrain);
    return instance != nullptr ? static_cast<Tamso::Material*>(instance->GetMaterialTemplate()) : nullptr;
}

void SetTerrainMaterialTemplate(void* terrain, const ScriptingObjectArg<Tamso::Material>& material)
{
    if (TerrainInstance* const instance = TerrainOfScript(terrain))
        instance->SetMaterialTemplate(PPtr<Tamso::Material>(static_cast<Tamso::Material*>(material)));
}

float SampleTerrainHeight(void* terrain, const Vector3f& worldPosition)
{
    const TerrainInstance* const instance = TerrainOfScript(terrain);
    return instance != nullptr ? instance->SampleHeight(worldPosition) : 0.0f;
}

void AddTerrainTreeInstance(void* terrain, const TreeInstance& instance)
{
    if (TerrainInstance* const state = TerrainOfScript(terrain))
        state->AddTreeInstance(instance);
}

void RemoveTerrainTrees(void* terrain, const Vector2f& position, float radius, int prototypeIndex)
{
    if (TerrainInstance* const instance = TerrainOfScript(terrain))
        instance->RemoveTrees(position, radius, prototypeIndex);
}

void SetTerrainNeighbors(void* terrain, void* left, void* top, void* right, void* bottom)
{
    if (TerrainInstance* const instance = TerrainOfScript(terrain))
        instance->SetNeighbors(TerrainOfScript(left), TerrainOfScript(top), TerrainOfScript(right),
                               TerrainOfScript(bottom));
}

Vector3f GetTerrainPosition(void* terrain)
{
    const TerrainInstance* const instance = TerrainOfScript(terrain);
    return instance != nullptr ? instance->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

MonoBehaviour* GetActiveTerrainComponent()
{
    const ITerrainManager* const manager = GetITerrainManager();
    const TerrainInstance* const active = manager != nullptr ? manager->GetActiveTerrain() : nullptr;
    return active != nullptr ? FindTerrainComponent(*active) : nullptr;
}

dynamic_array<MonoBehaviour*> GetActiveTerrainComponents()
{
    dynamic_array<MonoBehaviour*> components(kMemTempAlloc);
    if (const ITerrainManager* const manager = GetITerrainManager())
        for (const TerrainInstance* const terrain : manager->GetActiveTerrains())
            components.push_back(FindTerrainComponent(*terrain));
    return components;
}
