#pragma once

struct SceneCullingParameters;
struct CullResults;

// Per queue, the indices of the nodes that pass the plane test, the layer mask, the LOD mask
// and the layer distance.
void CullSceneFrustum(const SceneCullingParameters& parameters, CullResults& results);
// The scene culling, then the visible nodes with fresh transform data, the lights when asked,
// the visibility marks and "OnWillRenderObject".
void CullSceneAndPostProcess(const SceneCullingParameters& parameters, CullResults& results);
void GatherLightsAndShadows(const SceneCullingParameters& parameters, CullResults& results);
