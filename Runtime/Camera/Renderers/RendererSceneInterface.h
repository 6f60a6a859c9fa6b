#pragma once

#include <cstdint>

#include "Runtime/Camera/Renderers/SceneNode.h"

class IntermediateRenderers;
class OcclusionData;
class OcclusionQuery;
struct CullingParameters;
struct CullResults;

// What culling needs of the renderer scene: its node ranges, the scene-wide intermediate
// renderers, the callback counter and the visibility marks. The renderer scene implements it
// and installs itself while it exists.
class IRendererScene
{
public:
    virtual ~IRendererScene() = default;

    // Refreshes the world AABBs of nodes whose bounds are marked dirty.
    virtual void RecalculateDirtyBounds() = 0;
    // The nodes covered by the occlusion data (none without it), then the others.
    virtual RendererCullData GetStaticRenderers() const = 0;
    virtual RendererCullData GetDynamicRenderers() const = 0;
    virtual const IntermediateRenderers& GetIntermediateRenderers() const = 0;
    // The occlusion data of the scene and the query over it, null when it has none.
    virtual const OcclusionData* GetOcclusionData() const { return nullptr; }
    virtual OcclusionQuery* GetOcclusionQuery() const { return nullptr; }
    // Raised while "OnWillRenderObject" is sent; changes to the scene meanwhile are deferred.
    virtual void BeginCullCallbacks() = 0;
    virtual void EndCullCallbacks() = 0;
    // Marks the visible nodes of queues 0 and 1 for the became-visible messages.
    virtual void NotifyVisible(const CullResults& results) = 0;
};

IRendererScene* GetIRendererScene();
void SetIRendererScene(IRendererScene* scene);

// The LOD groups' current masks and fades, one entry per group (entry 0 unused).
class ILODGroupManager
{
public:
    virtual ~ILODGroupManager() = default;
    virtual int GetLODGroupCount() const = 0;
    virtual void CalculateLODMasks(const CullingParameters& parameters, uint8_t* masks, float* fades) = 0;
};

ILODGroupManager* GetILODGroupManager();
void SetILODGroupManager(ILODGroupManager* manager);

// Light selection for a cull: the active lights of the view and each visible node's lights.
class ISceneLighting
{
public:
    virtual ~ISceneLighting() = default;
    // Fills the results' active lights and shadow-light list from the scene-culling parameters.
    virtual void CullActiveLights(CullResults& results) = 0;
    // Appends node i's light indices to the results.
    virtual void CullPerObjectLights(CullResults& results, int nodeIndex, bool lightmapped) = 0;
};

ISceneLighting* GetISceneLighting();
void SetISceneLighting(ISceneLighting* lighting);
