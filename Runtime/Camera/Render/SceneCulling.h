#pragma once

struct SceneCullingParameters;
struct CullResults;

// The scene culling (through the occlusion kit while the parameters ask for it), then the
// visible nodes with fresh transform data, the lights when asked, the visibility marks and
// "OnWillRenderObject".
void CullSceneAndPostProcess(SceneCullingParameters& parameters, CullResults& results);
void GatherLightsAndShadows(const SceneCullingParameters& parameters, CullResults& results);
