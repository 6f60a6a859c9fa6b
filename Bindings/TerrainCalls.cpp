#include "Bindings/TerrainCalls.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Terrain/TerrainData.h"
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
