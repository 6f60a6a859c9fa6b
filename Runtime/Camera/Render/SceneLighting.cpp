/*
 * Links the scene culling to the light culling: one function selects the lights that matter to the
 * whole view, the other picks among them for a single node. The view-wide one has to run first,
 * because the per-node one reads the active lights it left in the results. The nodes must hold
 * their transforms by then, as bounds and matrix are copied from them.
 */
#include "Runtime/Camera/Render/SceneLighting.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Math/Vector3.h"

void CullSceneActiveLights(CullResults& results)
{
    const RenderManager* const manager = GetRenderManagerPtr();
    const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    ShadowCullData& view = results.shadowCullData;
    // Resetting drops what an earlier cull left. Without a current camera the lights are culled
    // with only the scene parameters set.
    view = ShadowCullData();
    view.sceneCullParameters = &results.sceneCullParameters;
    if (camera != nullptr)
        CalculateShadowCullData(*camera, dynamic_cast<const Shader*>(results.replacementShader), results.replacementTag,
                                results.replacementTagSet, &results.sceneCullParameters, view);
    CullLights(results.sceneCullParameters, view, results.activeLights);
}

void CullScenePerObjectLights(CullResults& results, int nodeIndex, bool lightmapped)
{
    const VisibleNode& node = results.nodes[nodeIndex];
    RendererLightCullInput input;
    input.worldAABB = node.worldAABB;
    input.localAABB = node.localAABB;
    input.localToWorld = node.worldMatrix;
    input.invScale = node.invScale;
    // The layer number becomes a single bit: layer 5 gives 32.
    input.layerMask = 1u << node.renderer->GetLayer();
    input.lightmapped = lightmapped;
    CullPerRendererLights(results.activeLights, input, results.lightIndices);
}
