#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class AABB;
struct CullResults;
struct OcclusionFrustum;
struct SceneCullingParameters;
struct SceneNode;

// The culling passes that turn the five node queues of a cull into the visible-index lists of
// the results; each keeps node order.

// Layer mask, renderer and pending removal, LOD mask and layer distance.
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);
// Keeps, in order, the indices whose node passes IsNodeVisible.
void FilterVisibleNodes(dynamic_array<int>& visible, const SceneNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters);
// Every node not fully behind one of the culling planes, then filtered.
void CullSceneNodesByPlanes(const SceneCullingParameters& parameters, CullResults& results);
// The planes beyond the view frustum, the world-to-clip matrix and the camera position.
void SetupOcclusionFrustum(const SceneCullingParameters& parameters, OcclusionFrustum& frustum);
// The static queue from the kit's visible objects, the others tested against the kit's view.
// When the kit refuses, the use-occlusion flags are cleared and the planes cull instead.
void CullSceneWithOcclusion(SceneCullingParameters& parameters, CullResults& results);
// Narrows the camera's visible lists to what may cast shadows into them along the light
// direction, asking the kit.
void CullShadowCastersWithOcclusion(const SceneCullingParameters& parameters, CullResults& results);
