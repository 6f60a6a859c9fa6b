#pragma once

#include "Runtime/Mono/ScriptingBindings.h"

class MonoBehaviour;
class TerrainData;
class Tree;
struct TreeInstance;

// Hand-written bodies of the internal calls of Bindings/Terrain.bindings.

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

MonoBehaviour* GetTreeData(Tree& self);
void SetTreeData(Tree& self, const ScriptingObjectArg<MonoBehaviour>& data);
